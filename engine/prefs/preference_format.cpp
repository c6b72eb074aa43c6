/*
 * Turns a map of preferences into its text form and back. Writing appends the header and one line
 * per entry, then puts the entry count and a CRC of everything so far on the end line. Reading
 * checks the header, takes entry lines one at a time until the end line, and compares that line
 * with the text and entries above it. The first problem stops the reading and empties the map, so
 * a caller gets either the whole map or an error message. Both directions share the type words and
 * the escape rule, so changing either affects files already written.
 */
#include "engine/prefs/preference_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <system_error>

#include "engine/prefs/crc32.h"

namespace engine {
namespace {

// Must stay equal to the prefix below plus the version digits. CheckHeader also compares the
// digits with a literal "1", so a new version has to change there too.
constexpr std::string_view kHeader = "starbore-preferences 1";
constexpr std::string_view kHeaderPrefix = "starbore-preferences ";
constexpr std::string_view kEndPrefix = "end ";
constexpr std::string_view kIntType = "int";
constexpr std::string_view kFloatType = "float";
constexpr std::string_view kStringType = "string";
constexpr int kChecksumHexDigits = 8;

// Takes an unsigned char so that bytes from 0x80 up, as in UTF-8 text, do not turn negative and
// count as control bytes.
constexpr bool NeedsEscape(unsigned char c) {
  return c < 0x20 || c == 0x7F || c == '"' || c == '\\';
}

char HexDigit(unsigned value) {
  return "0123456789abcdef"[value & 0xFu];
}

// The \x form has exactly two digits, so a digit that follows in the text is not read as part of
// the escape: byte 0x1F before a "7" becomes \x1f7 and reads back as two bytes.
void AppendEscaped(std::string& out, unsigned char c) {
  out.push_back('\\');
  switch (c) {
    case '\n':
      out.push_back('n');
      return;
    case '\r':
      out.push_back('r');
      return;
    case '\t':
      out.push_back('t');
      return;
    case '"':
      out.push_back('"');
      return;
    case '\\':
      out.push_back('\\');
      return;
    default:
      out.push_back('x');
      out.push_back(HexDigit(c >> 4));
      out.push_back(HexDigit(c));
  }
}

// Which bytes a quoted string escapes, looked up once per byte while scanning for the next one.
constexpr std::array<bool, 256> MakeEscapeTable() {
  std::array<bool, 256> table{};
  // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would not
  // end.
  for (int byte = 0; byte < 256; ++byte)
    table[byte] = NeedsEscape(static_cast<unsigned char>(byte));
  return table;
}

constexpr std::array<bool, 256> kEscaped = MakeEscapeTable();

void AppendQuoted(std::string& out, std::string_view text) {
  out.push_back('"');
  // Stretches that need no escape are appended in one go, with an escape between them: a"b goes
  // out as a, then \", then b. Empty text skips the loop and leaves just the two quotes.
  const char* run = text.data();
  const char* const end = run + text.size();
  while (run != end) {
    const char* stop = run;
    while (stop != end && !kEscaped[static_cast<unsigned char>(*stop)])
      ++stop;
    out.append(run, stop);
    if (stop == end)
      break;
    AppendEscaped(out, static_cast<unsigned char>(*stop));
    run = stop + 1;
  }
  out.push_back('"');
}

template <typename Number>
void AppendNumber(std::string& out, Number value) {
  // Room for the longest int, entry count or shortest-form float, which is why the result's error
  // code is not looked at.
  char buffer[32];
  const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

std::string_view TypeWord(const PreferenceValue& value) {
  if (std::holds_alternative<std::int32_t>(value))
    return kIntType;
  if (std::holds_alternative<float>(value))
    return kFloatType;
  return kStringType;
}

void AppendEntry(std::string& out, std::string_view key, const PreferenceValue& value) {
  out.append(TypeWord(value));
  out.push_back(' ');
  AppendQuoted(out, key);
  out.push_back(' ');
  if (const auto* number = std::get_if<std::int32_t>(&value)) {
    AppendNumber(out, *number);
  } else if (const auto* real = std::get_if<float>(&value)) {
    AppendNumber(out, *real);
  } else {
    AppendQuoted(out, std::get<std::string>(value));
  }
  out.push_back('\n');
}

// Hands out the text's '\n'-terminated lines, never looking further than the line cap for the
// end of one, so a huge line costs no more than a capped scan.
class LineReader {
 public:
  enum class Status { kLine, kNoMoreText, kTooLong, kUnterminated };

  explicit LineReader(std::string_view text) : text_(text) {}

  Status Next(std::string_view& line) {
    // Remembered before moving on, because the end line's checksum covers the text only up to
    // where that line starts.
    line_start_ = next_;
    if (next_ == text_.size())
      return Status::kNoMoreText;
    // Counted before the line is examined, so an over-long or unterminated line is reported under
    // its own number.
    ++line_number_;
    // The extra byte leaves room for the newline after a line of exactly the cap. No newline in a
    // full window means the line is too long; in a shorter window, the text ran out first.
    const std::size_t window = std::min(text_.size() - next_, kMaxPreferenceLineBytes + 1);
    const void* newline = std::memchr(text_.data() + next_, '\n', window);
    if (newline == nullptr) {
      return window > kMaxPreferenceLineBytes ? Status::kTooLong : Status::kUnterminated;
    }
    const auto length =
        static_cast<std::size_t>(static_cast<const char*>(newline) - (text_.data() + next_));
    line = text_.substr(next_, length);
    next_ += length + 1;
    return Status::kLine;
  }

  int line_number() const { return line_number_; }
  std::size_t line_start() const { return line_start_; }
  bool AtEnd() const { return next_ == text_.size(); }

 private:
  std::string_view text_;
  std::size_t next_ = 0;
  std::size_t line_start_ = 0;
  int line_number_ = 0;
};

// Takes capitals too, although the writer only produces lower-case digits; -1 marks any other
// character.
int HexValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// Reads a quoted, escaped string starting at `pos`, leaving `pos` just past the closing quote.
bool ReadQuoted(std::string_view line, std::size_t& pos, std::string& out) {
  // Decoded bytes are appended to `out`, which keeps what was read so far on failure, so callers
  // pass an empty string and drop it on false.
  if (pos >= line.size() || line[pos] != '"')
    return false;
  ++pos;
  while (pos < line.size()) {
    const char c = line[pos++];
    if (c == '"')
      return true;
    if (c != '\\') {
      // The writer escapes control bytes, so a raw one here means the text did not come from it
      // intact.
      if (NeedsEscape(static_cast<unsigned char>(c)))
        return false;
      out.push_back(c);
      continue;
    }
    if (pos >= line.size())
      return false;
    switch (line[pos++]) {
      case 'n':
        out.push_back('\n');
        break;
      case 'r':
        out.push_back('\r');
        break;
      case 't':
        out.push_back('\t');
        break;
      case '"':
        out.push_back('"');
        break;
      case '\\':
        out.push_back('\\');
        break;
      case 'x': {
        if (pos + 2 > line.size())
          return false;
        const int high = HexValue(line[pos]);
        const int low = HexValue(line[pos + 1]);
        if (high < 0 || low < 0)
          return false;
        // For example, \x1f gives 1 * 16 + 15 = 31.
        out.push_back(static_cast<char>(high * 16 + low));
        pos += 2;
        break;
      }
      default:
        return false;
    }
  }
  return false;
}

// Parses all of `text` as one number; partial parses and out-of-range values fail.
template <typename Number>
bool ReadWholeNumber(std::string_view text, Number& value) {
  if (text.empty())
    return false;
  const char* end = text.data() + text.size();
  const std::from_chars_result result = std::from_chars(text.data(), end, value);
  // Both tests are needed: from_chars reports success on "12a" but stops at the "a", leaving ptr
  // short of the end.
  return result.ec == std::errc() && result.ptr == end;
}

std::string AtLine(std::string_view what, int line_number) {
  std::string message(what);
  message.append(" at line ");
  AppendNumber(message, line_number);
  return message;
}

// Returns what is wrong with one entry line, or an empty string once it is stored in `entries`.
std::string ReadEntry(std::string_view line, int line_number, PreferenceMap& entries) {
  const std::size_t type_end = line.find(' ');
  if (type_end == std::string_view::npos)
    return AtLine("bad entry", line_number);
  const std::string_view type = line.substr(0, type_end);
  if (type != kIntType && type != kFloatType && type != kStringType) {
    return AtLine("unknown type", line_number);
  }
  // In the line int "a" 5 the type ends at 3, the key starts at 4, ReadQuoted leaves `pos` at 7 on
  // the space, and the value starts at 8.
  std::size_t pos = type_end + 1;
  std::string key;
  if (!ReadQuoted(line, pos, key) || pos >= line.size() || line[pos] != ' ') {
    return AtLine("bad key", line_number);
  }
  ++pos;
  // A line that ends right after the space gives an empty view here, which ReadWholeNumber
  // refuses.
  const std::string_view rest = line.substr(pos);
  PreferenceValue value;
  if (type == kIntType) {
    std::int32_t number = 0;
    if (!ReadWholeNumber(rest, number))
      return AtLine("bad int value", line_number);
    value = number;
  } else if (type == kFloatType) {
    float real = 0.0f;
    if (!ReadWholeNumber(rest, real))
      return AtLine("bad float value", line_number);
    value = real;
  } else {
    std::string text;
    // Reads on from `pos` in the full line rather than from `rest`, and must finish exactly at its
    // end, so nothing may follow the closing quote.
    if (!ReadQuoted(line, pos, text) || pos != line.size()) {
      return AtLine("bad string value", line_number);
    }
    value = std::move(text);
  }
  // try_emplace leaves an existing entry alone and returns false, which is how a repeated key is
  // noticed.
  if (!entries.try_emplace(std::move(key), std::move(value)).second) {
    return AtLine("duplicate key", line_number);
  }
  return {};
}

// Checks the end line against the text above it; returns what is wrong, or an empty string.
std::string CheckEnd(std::string_view end_line, std::string_view text_above, int line_number,
                     std::size_t entry_count) {
  // The caller has already matched the prefix, so this cannot run past the end of the line.
  const std::string_view fields = end_line.substr(kEndPrefix.size());
  const std::size_t space = fields.find(' ');
  std::size_t stated_count = 0;
  std::uint32_t stated_checksum = 0;
  // With "2 54b3b769" the space is at 1 and 10 - 1 - 1 = 8 digits remain. The missing-space test
  // comes first because the later ones compute with `space`.
  if (space == std::string_view::npos || !ReadWholeNumber(fields.substr(0, space), stated_count) ||
      fields.size() - space - 1 != kChecksumHexDigits) {
    return AtLine("bad end line", line_number);
  }
  const std::string_view hex = fields.substr(space + 1);
  const char* hex_end = hex.data() + hex.size();
  const std::from_chars_result parsed = std::from_chars(hex.data(), hex_end, stated_checksum, 16);
  if (parsed.ec != std::errc() || parsed.ptr != hex_end)
    return AtLine("bad end line", line_number);
  if (stated_checksum != Crc32(text_above))
    return AtLine("checksum mismatch", line_number);
  if (stated_count != entry_count)
    return AtLine("entry count mismatch", line_number);
  return {};
}

// What is wrong with the first line, or an empty string when it is the header this reader takes.
std::string CheckHeader(std::string_view text) {
  // Without a newline the whole text counts as the first line, and the npos test below keeps a
  // bare header from passing.
  const std::size_t newline = text.find('\n');
  std::string_view first = text.substr(0, newline);
  if (first == kHeader && newline != std::string_view::npos)
    return {};
  if (!first.starts_with(kHeaderPrefix))
    return "bad header";
  // Tested before the digits, because the trailing CR would otherwise be reported as a bad header.
  if (first.ends_with('\r'))
    return "lines end in CR LF, not LF";
  first.remove_prefix(kHeaderPrefix.size());
  if (first.empty() || first.size() > 16 ||
      first.find_first_not_of("0123456789") != std::string_view::npos) {
    return "bad header";
  }
  // A complete version 1 header has already returned above, so reaching this means its newline is
  // missing.
  if (first == "1")
    return "truncated: no end line";
  return "unsupported format version " + std::string(first);
}

}  // namespace

void SerialisePreferences(const PreferenceMap& entries, std::string& out) {
  out.clear();
  out.append(kHeader);
  out.push_back('\n');
  for (const auto& [key, value] : entries)
    AppendEntry(out, key, value);
  // Must be taken before the end line is started: the reader computes its checksum over the same
  // bytes, from the header through the last entry's newline.
  const std::uint32_t checksum = Crc32(out);
  out.append(kEndPrefix);
  AppendNumber(out, entries.size());
  out.push_back(' ');
  // Shifts run from 28 down to 0, highest digit first, and keep leading zeros, since the reader
  // insists on eight digits: 0x2a is written as 0000002a.
  for (int shift = 4 * (kChecksumHexDigits - 1); shift >= 0; shift -= 4) {
    out.push_back(HexDigit(checksum >> shift));
  }
  out.push_back('\n');
}

ParsedPreferences ParsePreferences(std::string_view text) {
  ParsedPreferences parsed;
  if (text.empty()) {
    parsed.error = "the file is empty";
    return parsed;
  }
  if (text.size() > kMaxPreferenceTextBytes) {
    parsed.error = "the file is too large";
    return parsed;
  }
  if (std::string problem = CheckHeader(text); !problem.empty()) {
    parsed.error = std::move(problem);
    return parsed;
  }
  LineReader reader(text);
  std::string_view line;
  reader.Next(line);
  for (;;) {
    const LineReader::Status status = reader.Next(line);
    const int number = reader.line_number();
    if (status == LineReader::Status::kNoMoreText) {
      parsed.error = "truncated: no end line";
      break;
    }
    if (status == LineReader::Status::kTooLong) {
      parsed.error = AtLine("over-long line", number);
      break;
    }
    if (status == LineReader::Status::kUnterminated) {
      parsed.error = AtLine("truncated", number);
      break;
    }
    // No type word is "end", so an entry line cannot be mistaken for the end line.
    if (line.starts_with(kEndPrefix)) {
      // The end line must be the last one, because text after it would be covered by neither the
      // checksum nor the count.
      parsed.error = reader.AtEnd() ? CheckEnd(line, text.substr(0, reader.line_start()), number,
                                               parsed.entries.size())
                                    : AtLine("text after the end line", number);
      break;
    }
    // Tested after the end line, so a text with exactly the maximum number of entries still passes
    // and only one more is refused.
    if (parsed.entries.size() == kMaxPreferenceEntries) {
      parsed.error =
          AtLine("more than " + std::to_string(kMaxPreferenceEntries) + " entries", number);
      break;
    }
    parsed.error = ReadEntry(line, number, parsed.entries);
    if (!parsed.error.empty())
      break;
  }
  // Entries read before the problem are dropped, so a damaged file is not taken for a smaller
  // sound one.
  if (!parsed.error.empty())
    parsed.entries.clear();
  return parsed;
}

}  // namespace engine
