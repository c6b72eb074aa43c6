/*
 * Checks that ParseRichText splits a tagged label into runs of one size and colour, and that
 * StripTags leaves the same text as those runs joined together. Tables of cases feed one
 * parameterised test, which compares a freshly returned vector and then a reused one with the
 * expected runs. Two tests with seeded random input check properties that hold for arbitrary
 * bytes, where no expected runs can be written down. Another counts allocations while one vector
 * is parsed into again and again.
 */
#include "engine/text/rich_text.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "tests/support/allocation_counter.h"

namespace engine {

// GoogleTest finds this by argument-dependent lookup, so it stands in engine itself and not in the
// unnamed namespace below. A failed comparison then shows text, size and colour channels instead
// of raw bytes.
void PrintTo(const TextRun& run, std::ostream* out) {
  *out << "{\"" << run.text << "\", " << run.size << ", (" << run.color.r << ", " << run.color.g
       << ", " << run.color.b << ", " << run.color.a << ")}";
}

namespace {

// The tables below mostly write this size as a literal 20, so changing it means changing them too.
constexpr float kBaseSize = 20.0f;
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};

// Maps 0 to 255 onto 0 to 1, so Rgba(255, 128, 0) is {1, about 0.502, 0, 1}. Expected colours are
// compared with ==, with no tolerance here for a value worked out differently.
constexpr Color Rgba(int r, int g, int b, int a = 255) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

std::string Concatenate(const std::vector<TextRun>& runs) {
  std::string text;
  for (const TextRun& run : runs)
    text += run.text;
  return text;
}

// The name becomes part of the test's name, so GoogleTest needs it to be alphanumeric and unique
// within its suite; "Size" may appear again under another prefix.
struct ParseCase {
  const char* name;
  std::string input;
  std::vector<TextRun> runs;  // parsed with kBaseSize and kWhite
};

void PrintTo(const ParseCase& c, std::ostream* out) {
  *out << c.name;
}

class RichTextParse : public testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParse, GivesRunsAndStrippedText) {
  const ParseCase& c = GetParam();
  const std::vector<TextRun> runs = ParseRichText(c.input, kBaseSize, kWhite);
  EXPECT_EQ(runs, c.runs);
  // StripTags is held against the table and not against the parsed runs, so a mistake shared by
  // both functions still shows.
  EXPECT_EQ(StripTags(c.input), Concatenate(c.runs));
  // Into runs that held another text, more runs and fewer: the same runs.
  for (const char* before : {"", "a<size=5>b<color=red>c</color></size>d<color=blue>e"}) {
    // The second text leaves four runs, because red on a red base merges: "a" at 3, "bc" at 5, "d"
    // at 3, all red, and "e" at 3 in blue. Size 3 and these colours differ from the base style
    // used next, so anything left behind fails the comparison.
    std::vector<TextRun> reused = ParseRichText(before, 3.0f, kRed);
    ParseRichText(c.input, kBaseSize, kWhite, reused);
    EXPECT_EQ(reused, c.runs) << "after \"" << before << "\"";
  }
}

TEST(RichText, ParsingAnotherTextIntoTheSameRunsTakesNoMemory) {
  // A counter's text changes every frame, its digits no longer than before.
  std::vector<TextRun> runs;
  // The first parse may allocate. It has the longest number, four digits against at most three in
  // the loop, so later texts fit in what the runs already hold.
  ParseRichText("<size=40>9999</size> <color=#ffcc00>points</color>", kBaseSize, kWhite, runs);
  const int allocations = test_support::CountAllocations([&] {
    for (int score = 0; score < 1000; score += 7) {
      // A stack buffer keeps the label itself off the heap. The longest label is 49 characters and
      // a terminator, well within 64.
      char text[64];
      std::snprintf(text, sizeof text, "<size=40>%d</size> <color=#ffcc00>points</color>", score);
      ParseRichText(text, kBaseSize, kWhite, runs);
    }
  });
  EXPECT_EQ(allocations, 0);
  ASSERT_EQ(runs.size(), 3u);
  // The loop's last score is 994, which is 142 times 7; the next, 1001, ends it. This shows that
  // the counted parses really replaced "9999".
  EXPECT_EQ(runs[0].text, "994");
}

// Runs follow changes of style, not tags: grey and gray are the same colour, so "a" and "b" become
// one run, and white on a white base splits nothing. Six hex digits mean full alpha, while eight
// give it last, as 80 gives 128.
INSTANTIATE_TEST_SUITE_P(
    Valid, RichTextParse,
    testing::Values(
        ParseCase{"Empty", "", {}}, ParseCase{"Plain", "Score", {{"Score", kBaseSize, kWhite}}},
        ParseCase{"Size",
                  "a<size=30>b</size>c",
                  {{"a", 20, kWhite}, {"b", 30, kWhite}, {"c", 20, kWhite}}},
        ParseCase{"Color", "<color=red>x</color>y", {{"x", 20, kRed}, {"y", 20, kWhite}}},
        ParseCase{"HexRgb", "<color=#FF8000>x</color>", {{"x", 20, Rgba(255, 128, 0)}}},
        ParseCase{
            "HexRgbaLowercase", "<color=#00ff0080>x</color>", {{"x", 20, Rgba(0, 255, 0, 128)}}},
        ParseCase{"LeadingZerosInSize", "<size=007>x", {{"x", 7, kWhite}}},
        ParseCase{"TagOnlyGivesNoRun", "<size=30></size>", {}},
        ParseCase{"SameStyleMerges",
                  "<color=grey>a</color><color=gray>b</color>",
                  {{"ab", 20, Rgba(128, 128, 128)}}},
        ParseCase{"BaseStyleMerges", "a<color=white>b</color>c", {{"abc", 20, kWhite}}},
        ParseCase{"TagsInsideWord",
                  "Sc<size=40>o</size>re",
                  {{"Sc", 20, kWhite}, {"o", 40, kWhite}, {"re", 20, kWhite}}}),
    [](const auto& info) { return info.param.name; });

// Sizes and colours nest separately. In the last case </color> closes red although size 30 was
// opened after it, so "c" is 30 and white, and </size> then brings "d" back to 20.
INSTANTIATE_TEST_SUITE_P(
    Nested, RichTextParse,
    testing::Values(
        ParseCase{"SameKind",
                  "<size=30>a<size=40>b</size>c</size>d",
                  {{"a", 30, kWhite}, {"b", 40, kWhite}, {"c", 30, kWhite}, {"d", 20, kWhite}}},
        ParseCase{"ColorInColor",
                  "<color=red><color=blue>a</color>b</color>c",
                  {{"a", 20, kBlue}, {"b", 20, kRed}, {"c", 20, kWhite}}},
        ParseCase{"KindsCloseIndependently",
                  "<color=red>a<size=30>b</color>c</size>d",
                  {{"a", 20, kRed}, {"b", 30, kRed}, {"c", 30, kWhite}, {"d", 20, kWhite}}}),
    [](const auto& info) { return info.param.name; });

// A tag left open holds to the end of the text. Closing the inner colour uncovers the outer one,
// so "c" is red again and not the base white.
INSTANTIATE_TEST_SUITE_P(
    OpenToEnd, RichTextParse,
    testing::Values(ParseCase{"Size", "a<size=30>b", {{"a", 20, kWhite}, {"b", 30, kWhite}}},
                    ParseCase{
                        "Both", "<size=30>a<color=blue>b", {{"a", 30, kWhite}, {"b", 30, kBlue}}},
                    ParseCase{"InnerClosedOuterOpen",
                              "<color=red>a<color=blue>b</color>c",
                              {{"a", 20, kRed}, {"b", 20, kBlue}, {"c", 20, kRed}}}),
    [](const auto& info) { return info.param.name; });

// Each of these is drawn exactly as written.
INSTANTIATE_TEST_SUITE_P(
    MalformedShownAsText, RichTextParse,
    testing::Values(
        ParseCase{"EmptySize", "<size=>x", {{"<size=>x", 20, kWhite}}},
        ParseCase{"WordSize", "<size=abc>x", {{"<size=abc>x", 20, kWhite}}},
        ParseCase{"ZeroSize", "<size=0>x", {{"<size=0>x", 20, kWhite}}},
        ParseCase{"NegativeSize", "<size=-5>x", {{"<size=-5>x", 20, kWhite}}},
        ParseCase{"FractionalSize", "<size=3.5>x", {{"<size=3.5>x", 20, kWhite}}},
        ParseCase{"SpaceInTag", "<size= 5>x", {{"<size= 5>x", 20, kWhite}}},
        ParseCase{"OverflowingSize", "<size=99999999999>x", {{"<size=99999999999>x", 20, kWhite}}},
        ParseCase{"UnknownTag", "<b>x</b>", {{"<b>x</b>", 20, kWhite}}},
        ParseCase{"UnknownColor", "<color=nosuch>x", {{"<color=nosuch>x", 20, kWhite}}},
        ParseCase{"UppercaseName", "<color=RED>x", {{"<color=RED>x", 20, kWhite}}},
        ParseCase{"UppercaseTag", "<Size=30>x", {{"<Size=30>x", 20, kWhite}}},
        ParseCase{"ShortHex", "<color=#F80>x", {{"<color=#F80>x", 20, kWhite}}},
        ParseCase{"BadHexDigit", "<color=#GG0000>x", {{"<color=#GG0000>x", 20, kWhite}}},
        ParseCase{"EmptyColor", "<color=>x", {{"<color=>x", 20, kWhite}}},
        ParseCase{"UnmatchedClose", "</size>x</color>", {{"</size>x</color>", 20, kWhite}}},
        ParseCase{"ExtraClose",
                  "<size=30>b</size></size>c",
                  {{"b", 30, kWhite}, {"</size>c", 20, kWhite}}},
        ParseCase{"LoneLessThan", "a < b", {{"a < b", 20, kWhite}}},
        ParseCase{"TrailingLessThan", "x<", {{"x<", 20, kWhite}}},
        ParseCase{"Unterminated", "a<size=30", {{"a<size=30", 20, kWhite}}},
        ParseCase{"LessThanBeforeTag", "<<size=30>a", {{"<", 20, kWhite}, {"a", 30, kWhite}}},
        ParseCase{"EmptyTag", "<>", {{"<>", 20, kWhite}}},
        ParseCase{"LoneGreaterThan", "a>b", {{"a>b", 20, kWhite}}},
        ParseCase{"UnknownInsideValid", "<size=30><i>x</size>", {{"<i>x", 30, kWhite}}}),
    [](const auto& info) { return info.param.name; });

// Letters outside ASCII pass through whole both inside and outside tags. A tag with a Cyrillic
// name is unknown, so it stays in the text at the base style.
INSTANTIATE_TEST_SUITE_P(
    Russian, RichTextParse,
    testing::Values(ParseCase{"Colored",
                              "<color=red>Привет</color>, мир",
                              {{"Привет", 20, kRed}, {", мир", 20, kWhite}}},
                    ParseCase{
                        "SizedNumber",
                        "Счёт: <size=40>100</size> очков",
                        {{"Счёт: ", 20, kWhite}, {"100", 40, kWhite}, {" очков", 20, kWhite}}},
                    ParseCase{"CyrillicTagIsText", "<размер=5>ёж", {{"<размер=5>ёж", 20, kWhite}}}),
    [](const auto& info) { return info.param.name; });

TEST(RichText, NamedColorsHaveTheirCssValues) {
  const std::array<std::pair<const char*, Color>, 9> names = {{
      {"red", Rgba(255, 0, 0)},
      {"white", Rgba(255, 255, 255)},
      {"black", Rgba(0, 0, 0)},
      {"yellow", Rgba(255, 255, 0)},
      {"green", Rgba(0, 128, 0)},
      {"blue", Rgba(0, 0, 255)},
      {"grey", Rgba(128, 128, 128)},
      {"gray", Rgba(128, 128, 128)},
      {"orange", Rgba(255, 165, 0)},
  }};
  for (const auto& [name, color] : names) {
    const std::string input = std::string("<color=") + name + ">x</color>";
    // The base colour Rgba(1, 2, 3) matches no entry in the table, so a name that fell back to the
    // base could not pass by chance, as white would on a white base.
    EXPECT_EQ(ParseRichText(input, 12.0f, Rgba(1, 2, 3)),
              (std::vector<TextRun>{{"x", 12.0f, color}}))
        << name;
  }
}

// Random bytes, weighted toward tag fragments so that the parser's branches are all reached,
// including invalid UTF-8 and bytes that are not text at all.
std::string RandomLabel(std::mt19937& random) {
  static constexpr std::array<std::string_view, 14> kFragments = {
      "<",       ">",       "/",        "=", "size", "color", "<size=",
      "</size>", "<color=", "</color>", "#", "red",  "ff",    "Ж"};
  // Counts pieces, not bytes: the longest fragment has 8 bytes, so a label has at most 320. Zero
  // pieces give the empty label.
  std::uniform_int_distribution<int> length(0, 40);
  std::uniform_int_distribution<int> pick(0, 3);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<std::size_t> fragment(0, kFragments.size() - 1);
  std::uniform_int_distribution<int> digit('0', '9');
  std::string label;
  for (int i = length(random); i > 0; --i) {
    // Of the four equally likely picks, one adds any byte, one a digit and two a fragment, so
    // about half the pieces are parts of tags.
    switch (pick(random)) {
      case 0:
        label += static_cast<char>(byte(random));
        break;
      case 1:
        label += static_cast<char>(digit(random));
        break;
      default:
        label += kFragments[fragment(random)];
        break;
    }
  }
  return label;
}

TEST(RichText, AnyBytesGiveWellFormedRuns) {
  // The fixed seed repeats the same labels on each run with the same standard library, so a
  // failure can be reproduced.
  std::mt19937 random(20240611u);
  for (int i = 0; i < 20000; ++i) {
    const std::string label = RandomLabel(random);
    const std::vector<TextRun> runs = ParseRichText(label, kBaseSize, kWhite);
    const std::string stripped = StripTags(label);
    ASSERT_EQ(Concatenate(runs), stripped) << label;
    // Stripping only takes away: a malformed tag stays as written, and nothing is added in its
    // place.
    ASSERT_LE(stripped.size(), label.size()) << label;
    for (std::size_t r = 0; r < runs.size(); ++r) {
      ASSERT_FALSE(runs[r].text.empty()) << label;
      ASSERT_TRUE(runs[r].size > 0.0f && std::isfinite(runs[r].size)) << label;
      // Neighbours must differ in size or colour, since equal styles merge into one run. The first
      // run has no neighbour before it.
      if (r > 0) {
        ASSERT_FALSE(runs[r].size == runs[r - 1].size && runs[r].color == runs[r - 1].color)
            << label;
      }
    }
  }
}

TEST(RichText, TextWithoutLessThanPassesThroughByteForByte) {
  std::mt19937 random(7u);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int i = 0; i < 2000; ++i) {
    // Lengths go round from 0 to 63, so the empty label is covered too.
    std::string label(static_cast<std::size_t>(i % 64), '\0');
    for (char& c : label) {
      // Draws again until the byte is not '<'. Zero bytes, '>' and invalid UTF-8 can all remain,
      // and must come through unchanged.
      do {
        c = static_cast<char>(byte(random));
      } while (c == '<');
    }
    ASSERT_EQ(StripTags(label), label);
  }
}

}  // namespace
}  // namespace engine
