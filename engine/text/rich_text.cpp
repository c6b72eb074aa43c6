/*
 * Turns label markup into styled pieces of text in one left-to-right scan. Walk finds the tags,
 * keeps one stack of open sizes and one of open colours, and hands each stretch of drawn text to a
 * callback with the innermost size and colour. ParseRichText's callback gathers the stretches into
 * runs and StripTags' callback only joins them, so both agree on what counts as a tag. The value
 * parsers answer bad input with nullopt, which leaves the tag in the text.
 */
#include "engine/text/rich_text.h"

#include <array>
#include <charconv>
#include <optional>
#include <system_error>

namespace engine {
namespace {

struct NamedColor {
  std::string_view name;
  Color color;
};

constexpr float Channel(int byte) {
  return static_cast<float>(byte) / 255.0f;
}

constexpr Color Rgb(int r, int g, int b) {
  return {Channel(r), Channel(g), Channel(b), 1.0f};
}

constexpr std::array<NamedColor, 9> kNamedColors = {{
    {"red", Rgb(255, 0, 0)},
    {"white", Rgb(255, 255, 255)},
    {"black", Rgb(0, 0, 0)},
    {"yellow", Rgb(255, 255, 0)},
    {"green", Rgb(0, 128, 0)},
    {"blue", Rgb(0, 0, 255)},
    {"grey", Rgb(128, 128, 128)},
    {"gray", Rgb(128, 128, 128)},
    {"orange", Rgb(255, 165, 0)},
}};

int HexValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// `hex` is RRGGBB or RRGGBBAA, without the '#'.
std::optional<Color> ParseHexColor(std::string_view hex) {
  if (hex.size() != 6 && hex.size() != 8)
    return std::nullopt;
  // Alpha starts at 1, so six digits give an opaque colour: "FF8000" sets the first three channels
  // to 255, 128 and 0 over 255 and leaves the fourth alone.
  std::array<float, 4> channels = {1.0f, 1.0f, 1.0f, 1.0f};
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = HexValue(hex[i]);
    const int low = HexValue(hex[i + 1]);
    if (high < 0 || low < 0)
      return std::nullopt;
    channels[i / 2] = Channel(high * 16 + low);
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::optional<Color> ParseColorValue(std::string_view value) {
  if (!value.empty() && value.front() == '#')
    return ParseHexColor(value.substr(1));
  for (const NamedColor& named : kNamedColors) {
    if (named.name == value)
      return named.color;
  }
  return std::nullopt;
}

std::optional<float> ParseSizeValue(std::string_view value) {
  int size = 0;
  const char* const end = value.data() + value.size();
  const auto [ptr, ec] = std::from_chars(value.data(), end, size);
  // from_chars stops at the first character it can't use, so "12px" reads 12 but leaves ptr short
  // of end and is refused. "-3" parses whole and fails the sign test.
  if (ec != std::errc() || ptr != end || size <= 0)
    return std::nullopt;
  return static_cast<float>(size);
}

enum class TagKind { kOpenSize, kCloseSize, kOpenColor, kCloseColor };

struct Tag {
  TagKind kind;
  float size = 0.0f;
  Color color;
};

// `body` is what sits between '<' and '>'.
std::optional<Tag> ParseTag(std::string_view body) {
  constexpr std::string_view kSize = "size=";
  constexpr std::string_view kColor = "color=";
  if (body == "/size")
    return Tag{TagKind::kCloseSize};
  if (body == "/color")
    return Tag{TagKind::kCloseColor};
  if (body.starts_with(kSize)) {
    if (const auto size = ParseSizeValue(body.substr(kSize.size()))) {
      return Tag{TagKind::kOpenSize, *size};
    }
  } else if (body.starts_with(kColor)) {
    if (const auto color = ParseColorValue(body.substr(kColor.size()))) {
      return Tag{TagKind::kOpenColor, 0.0f, *color};
    }
  }
  return std::nullopt;
}

// Calls emit(piece, size, color) for each stretch of drawn text, in order.
template <typename Emit>
void Walk(std::string_view text, float base_size, Color base_color, Emit&& emit) {
  // The open tags; kept from walk to walk, so nesting as deep as before takes no memory.
  thread_local std::vector<float> sizes;
  thread_local std::vector<Color> colors;
  // Room for tags nested a few deep from the first text on, not at the first tag met mid-run.
  constexpr std::size_t kNesting = 8;
  // The stacks outlive the call, so tags left open by the previous text must be dropped here.
  // Being shared by the whole thread, they also forbid emit from starting another walk.
  sizes.clear();
  colors.clear();
  sizes.reserve(kNesting);
  colors.reserve(kNesting);
  const auto flush = [&](std::size_t from, std::size_t to) {
    if (from == to)
      return;
    emit(text.substr(from, to - from), sizes.empty() ? base_size : sizes.back(),
         colors.empty() ? base_color : colors.back());
  };

  std::size_t plain_from = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    // A tag ends at the first '>'; a '<' before it means this '<' opened nothing.
    const std::size_t close = text.find_first_of("<>", i + 1);
    if (close == std::string_view::npos || text[close] == '<') {
      // With no bracket left, nothing further can be a tag and the scan ends. Otherwise it resumes
      // on the later '<', which may open a real one, as in "a < b<size=20>".
      i = close == std::string_view::npos ? text.size() : close;
      continue;
    }
    const std::optional<Tag> tag = ParseTag(text.substr(i + 1, close - i - 1));
    // A closing tag counts only when its own stack has an entry, which also keeps the pop_back
    // calls below off an empty vector.
    const bool applies = tag && !(tag->kind == TagKind::kCloseSize && sizes.empty()) &&
                         !(tag->kind == TagKind::kCloseColor && colors.empty());
    if (!applies) {
      // plain_from stays put, so the refused tag goes out as part of the stretch around it.
      i = close + 1;
      continue;
    }
    // The text before the tag takes the style in force until now, so it must go out before the
    // stacks change.
    flush(plain_from, i);
    switch (tag->kind) {
      case TagKind::kOpenSize:
        sizes.push_back(tag->size);
        break;
      case TagKind::kCloseSize:
        sizes.pop_back();
        break;
      case TagKind::kOpenColor:
        colors.push_back(tag->color);
        break;
      case TagKind::kCloseColor:
        colors.pop_back();
        break;
    }
    i = close + 1;
    plain_from = i;
  }
  flush(plain_from, text.size());
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, float base_size, Color base_color) {
  std::vector<TextRun> runs;
  ParseRichText(text, base_size, base_color, runs);
  return runs;
}

// `text` must not point into `runs`, whose strings are overwritten while it is being scanned.
void ParseRichText(std::string_view text, float base_size, Color base_color,
                   std::vector<TextRun>& runs) {
  std::size_t used = 0;
  Walk(text, base_size, base_color, [&](std::string_view piece, float size, Color color) {
    // Entries from `used` on are leftovers of an earlier call, so the last run is runs[used - 1],
    // not runs.back(). In "a<size=20></size>b" both letters have the base style and join into one
    // run, "ab".
    if (used > 0 && runs[used - 1].size == size && runs[used - 1].color == color) {
      runs[used - 1].text.append(piece);
      return;
    }
    if (used == runs.size())
      runs.emplace_back();
    TextRun& run = runs[used++];
    run.text.assign(piece);
    run.size = size;
    run.color = color;
  });
  runs.resize(used);
}

std::string StripTags(std::string_view text) {
  std::string plain;
  // Removing tags never lengthens the text, so this one reservation is enough.
  plain.reserve(text.size());
  Walk(text, 0.0f, Color{}, [&](std::string_view piece, float, Color) { plain.append(piece); });
  return plain;
}

}  // namespace engine
