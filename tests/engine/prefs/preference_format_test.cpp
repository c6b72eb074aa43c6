/*
 * Checks the preference text format in both directions: what SerialisePreferences writes must come
 * back unchanged from ParsePreferences, and damaged text must give a reason and no entries. Two
 * tables drive the parameterised tests, one of values that are hard to write as text and one of
 * broken texts. The damage table is cut from or built with helpers that seal a text with a
 * matching checksum. One test holds the exact bytes of the layout, because a round trip would
 * still pass if writer and reader changed together.
 */
#include "engine/prefs/preference_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/prefs/crc32.h"

namespace engine {
namespace {

using namespace std::string_literals;

// Float values compare by bits, so -0.0f against 0.0f or one NaN against another counts.
void ExpectSameEntries(const PreferenceMap& actual, const PreferenceMap& expected) {
  // With equal sizes, finding each expected key also rules out extra ones. A failed ASSERT here
  // leaves this helper but not the test that called it.
  ASSERT_EQ(actual.size(), expected.size());
  for (const auto& [key, value] : expected) {
    const auto found = actual.find(key);
    ASSERT_NE(found, actual.end()) << "missing key " << key;
    // The held types must match before std::get below, which throws when the variant holds another
    // alternative.
    ASSERT_EQ(found->second.index(), value.index()) << key;
    if (const auto* real = std::get_if<float>(&value)) {
      EXPECT_EQ(std::bit_cast<std::uint32_t>(std::get<float>(found->second)),
                std::bit_cast<std::uint32_t>(*real))
          << key;
    } else {
      EXPECT_EQ(found->second, value) << key;
    }
  }
}

std::string AllBytes() {
  std::string bytes;
  // The counter is an int because an 8-bit one would wrap from 255 to 0 and the loop would not
  // end.
  for (int byte = 0; byte < 256; ++byte)
    bytes.push_back(static_cast<char>(byte));
  return bytes;
}

// The name becomes part of the gtest name, so it must be unique and hold just letters and digits.
// It also serves as a map key in ManyEntriesRoundTripTogether, where a repeated name would
// silently drop a case.
struct RoundTripCase {
  const char* name;
  std::string key;
  PreferenceValue value;
};

// Built on the first call and shared by later ones. The s suffix on the literals matters: it keeps
// bytes after a NUL, so "a\0b\0"s has four bytes, where a plain const char* would stop after the
// first.
const std::vector<RoundTripCase>& RoundTripCases() {
  static const std::vector<RoundTripCase> cases = {
      {"EmptyString", "name", ""s},
      {"PlainString", "name", "Ace"s},
      {"QuotesAndBackslashes", "name", R"(say "hi" \ \\n \")"s},
      {"Newlines", "name", "line one\nline two\r\n\n"s},
      {"TabsAndControlBytes", "name", "\t\x01\x1f\x7f"s},
      {"NulBytes", "name", "a\0b\0"s},
      {"EveryByte", "blob", AllBytes()},
      {"Utf8", "name", "Zoë 日本語 🚀"s},
      {"InvalidUtf8", "name", "\xff\xfe\xc3"s},
      {"LooksLikeAnEndLine", "name", "\nend 0 00000000\n"s},
      {"EmptyKey", "", 1},
      {"KeyWithSpacesQuotesAndNewline", "a \"b\"\nc\\", 2},
      {"Utf8Key", "größe", 3},
      {"IntZero", "n", 0},
      {"IntMin", "n", std::numeric_limits<std::int32_t>::min()},
      {"IntMax", "n", std::numeric_limits<std::int32_t>::max()},
      {"IntMinusOne", "n", -1},
      {"FloatZero", "f", 0.0f},
      {"FloatNegativeZero", "f", -0.0f},
      {"FloatTenth", "f", 0.1f},
      {"FloatThird", "f", 1.0f / 3.0f},
      {"FloatLargeOdd", "f", 16777215.0f},
      {"FloatMax", "f", std::numeric_limits<float>::max()},
      {"FloatLowest", "f", std::numeric_limits<float>::lowest()},
      {"FloatMinNormal", "f", std::numeric_limits<float>::min()},
      {"FloatDenormal", "f", std::numeric_limits<float>::denorm_min()},
      {"FloatInfinity", "f", std::numeric_limits<float>::infinity()},
      {"FloatNegativeInfinity", "f", -std::numeric_limits<float>::infinity()},
      {"FloatNaN", "f", std::numeric_limits<float>::quiet_NaN()},
  };
  return cases;
}

class FormatRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(FormatRoundTrip, ValueComesBackExactly) {
  const PreferenceMap entries = {{GetParam().key, GetParam().value}};
  std::string text;
  SerialisePreferences(entries, text);
  const ParsedPreferences parsed = ParsePreferences(text);
  ASSERT_EQ(parsed.error, "") << text;
  ExpectSameEntries(parsed.entries, entries);
  // One entry, one line: nothing in a value may break the line structure.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << text;
}

INSTANTIATE_TEST_SUITE_P(TrickyValues, FormatRoundTrip, testing::ValuesIn(RoundTripCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Format, ManyEntriesRoundTripTogether) {
  PreferenceMap entries;
  // The case name is the key here, since many cases share keys such as "name" or "f" and emplace
  // keeps just the first of equal keys.
  for (const RoundTripCase& c : RoundTripCases())
    entries.emplace(c.name, c.value);
  // The serialiser must replace what the buffer holds. If it appended, this text would stand
  // before the header and the parse would fail.
  std::string text = "left over from an earlier use of the buffer";
  SerialisePreferences(entries, text);
  const ParsedPreferences parsed = ParsePreferences(text);
  ASSERT_EQ(parsed.error, "");
  ExpectSameEntries(parsed.entries, entries);
}

// Files already on players' disks must keep loading, so this text is fixed.
TEST(Format, ReadsAndWritesTheVersionOneLayout) {
  const std::string text =
      "starbore-preferences 1\n"
      "float \"music\" 0.8\n"
      "string \"name\" \"Zoë \\\"Ace\\\"\\n\\x01\"\n"
      "int \"score\" -12\n"
      "end 3 c302274b\n";
  const PreferenceMap entries = {{"music", 0.8f}, {"name", "Zoë \"Ace\"\n\x01"s}, {"score", -12}};
  const ParsedPreferences parsed = ParsePreferences(text);
  ASSERT_EQ(parsed.error, "");
  ExpectSameEntries(parsed.entries, entries);
  std::string written;
  SerialisePreferences(entries, written);
  // Comparing bytes also fixes the order of the entries, the spelling 0.8 and the checksum digits,
  // which comparing parsed entries would not notice.
  EXPECT_EQ(written, text);
}

TEST(Format, LargestAcceptedEntryStaysWithinTheReadersCaps) {
  // A control byte is written as a four-character escape such as \x01, so keys and values full of
  // them give a far longer line than plain letters would.
  const std::string key(kMaxPreferenceKeyBytes, '\x01');
  const std::string value(kMaxPreferenceStringBytes, '\x02');
  const PreferenceMap entries = {{key, value}};
  std::string text;
  SerialisePreferences(entries, text);
  const std::size_t first_line_end = text.find('\n');
  // Counts the characters between the two line feeds. The header's line feed is at 22, so one at
  // 40 would give 40 - 22 - 1 = 17, the characters 23 to 39.
  const std::size_t entry_line_length = text.find('\n', first_line_end + 1) - first_line_end - 1;
  EXPECT_LE(entry_line_length, kMaxPreferenceLineBytes);
  const ParsedPreferences parsed = ParsePreferences(text);
  ASSERT_EQ(parsed.error, "");
  ExpectSameEntries(parsed.entries, entries);
}

// Builds a text with a header and a correct end line around `body`, so that a case reaches the
// check it is about instead of failing on the checksum.
std::string Sealed(const std::string& body, int count) {
  // The checksum covers the header as well as the body, up to and including the line feed before
  // the end line.
  const std::string above = "starbore-preferences 1\n" + body;
  // Eight hex digits and the terminating NUL.
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", Crc32(above));
  return above + "end " + std::to_string(count) + " " + hex + "\n";
}

std::string Good() {
  return Sealed("int \"a\" 1\nfloat \"b\" 2.5\nstring \"c\" \"x\"\n", 3);
}

struct DamageCase {
  const char* name;
  std::string text;
  const char* reason;  // what the error must say
};

std::string ManyEntries(std::size_t count) {
  std::string body;
  for (std::size_t i = 0; i < count; ++i)
    body += "int \"" + std::to_string(i) + "\" 1\n";
  return Sealed(body, static_cast<int>(count));
}

std::vector<DamageCase> DamageCases() {
  std::string flipped = Good();
  // Turns 2.5 into 3.5, which is still a valid float, so the checksum is what has to catch it.
  flipped[flipped.find("2.5")] = '3';
  std::string crlf;
  for (char c : Good())
    crlf += c == '\n' ? "\r\n"s : std::string(1, c);
  // CutInsideEndLine loses the line feed and the last two checksum digits. IntTooLarge is one more
  // than the 32-bit maximum 2147483647, and 1e39 is beyond the largest float, about 3.4e38. The
  // binary junk literal is split after \x7f because the E that follows is a hex digit and would
  // join the escape.
  return {
      {"Empty", "", "empty"},
      {"BinaryJunk",
       "\x7f"
       "ELF\x02\x01\x01\0\0\0junk"s,
       "bad header"},
      {"NewerFormatVersion", "starbore-preferences 2\nend 0 00000000\n",
       "unsupported format version 2"},
      {"WindowsLineEnds", crlf, "lines end in CR LF, not LF"},
      {"HeaderAlone", "starbore-preferences 1", "truncated: no end line"},
      {"MoreEntriesThanTheStoreHolds", ManyEntries(kMaxPreferenceEntries + 1),
       "more than 1024 entries at line 1026"},
      {"NoEndLine", "starbore-preferences 1\nint \"a\" 1\n", "no end line"},
      {"CutMidLine", Good().substr(0, Good().find("2.5")), "truncated at line 3"},
      {"CutInsideEndLine", Good().substr(0, Good().size() - 3), "truncated at line 5"},
      {"ChangedValue", flipped, "checksum mismatch at line 5"},
      {"WrongCount", Sealed("int \"a\" 1\n", 2), "entry count mismatch at line 3"},
      {"BadEndLine", "starbore-preferences 1\nend three 0\n", "bad end line at line 2"},
      {"TextAfterEndLine", Good() + "int \"z\" 1\n", "text after the end line at line 5"},
      {"UnknownType", Sealed("bool \"a\" true\n", 1), "unknown type at line 2"},
      {"FloatInIntEntry", Sealed("int \"a\" 1.5\n", 1), "bad int value at line 2"},
      {"StringInFloatEntry", Sealed("float \"a\" \"1.5\"\n", 1), "bad float value at line 2"},
      {"NumberInStringEntry", Sealed("string \"a\" 15\n", 1), "bad string value at line 2"},
      {"IntTooLarge", Sealed("int \"a\" 2147483648\n", 1), "bad int value at line 2"},
      {"FloatOutOfRange", Sealed("float \"a\" 1e39\n", 1), "bad float value at line 2"},
      {"TrailingGarbage", Sealed("int \"a\" 12x\n", 1), "bad int value at line 2"},
      {"MissingValue", Sealed("int \"a\" \n", 1), "bad int value at line 2"},
      {"UnknownEscape", Sealed("string \"a\" \"\\q\"\n", 1), "bad string value at line 2"},
      {"ShortHexEscape", Sealed("string \"a\" \"\\x4\"\n", 1), "bad string value at line 2"},
      {"RawControlByte", Sealed("string \"a\" \"\x01\"\n", 1), "bad string value at line 2"},
      {"UnquotedKey", Sealed("int a 1\n", 1), "bad key at line 2"},
      {"UnterminatedKey", Sealed("int \"a 1\n", 1), "bad key at line 2"},
      {"DuplicateKey", Sealed("int \"a\" 1\nfloat \"a\" 2\n", 2), "duplicate key at line 3"},
      {"OverLongLine",
       Sealed("string \"a\" \"" + std::string(kMaxPreferenceLineBytes, 'x') + "\"\n", 1),
       "over-long line at line 2"},
  };
}

class FormatDamage : public testing::TestWithParam<DamageCase> {};

TEST_P(FormatDamage, IsRejectedWithTheReason) {
  const ParsedPreferences parsed = ParsePreferences(GetParam().text);
  EXPECT_NE(parsed.error.find(GetParam().reason), std::string::npos) << parsed.error;
  EXPECT_TRUE(parsed.entries.empty());
}

INSTANTIATE_TEST_SUITE_P(Texts, FormatDamage, testing::ValuesIn(DamageCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Backs up the damage table: if the undamaged texts failed to parse, the cases made from them
// could be rejected for the wrong cause. The second check shows that exactly 1024 entries are
// still accepted.
TEST(Format, GoodTextOfTheDamageTableParses) {
  const ParsedPreferences parsed = ParsePreferences(Good());
  ASSERT_EQ(parsed.error, "");
  ExpectSameEntries(parsed.entries, {{"a", 1}, {"b", 2.5f}, {"c", "x"s}});
  EXPECT_EQ(ParsePreferences(ManyEntries(kMaxPreferenceEntries)).entries.size(),
            kMaxPreferenceEntries);
}

}  // namespace
}  // namespace engine
