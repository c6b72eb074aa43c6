// Label markup: <size=N> and <color=...> tags split a label's UTF-8 text into runs, each drawn
// at one font size in one colour.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"

namespace engine {

struct TextRun {
  std::string text;   // UTF-8, tags removed
  float size = 0.0f;  // font size, in the label's units
  Color color;

  friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Tags, written exactly like this (lowercase, no spaces, no quotes):
//   <size=N>       N is a positive decimal integer
//   <color=NAME>   red, white, black, yellow, green, blue, grey, gray, orange (their CSS values)
//   <color=#RRGGBB> and <color=#RRGGBBAA>, hex digits in either case
//   </size> and </color> close the innermost open tag of their kind
// Each kind nests as its own stack; a tag left open applies to the end of the text. Anything
// else that looks like a tag (unknown name, bad value, a closing tag with nothing of its kind
// open, a '<' with no '>' before the next '<') is drawn as plain text exactly as written.
// Every other byte, valid UTF-8 or not, passes through unchanged.
//
// Runs are maximal: none is empty, and neighbours differ in size or colour. Parse when the
// label's text changes, not every frame.
std::vector<TextRun> ParseRichText(std::string_view text, float base_size, Color base_color);
// The same into `runs`, whose elements and their texts' room are reused: a label whose text
// changes every frame (a counter) parses without allocating once it has been this long.
void ParseRichText(std::string_view text, float base_size, Color base_color,
                   std::vector<TextRun>& runs);

// The text that is drawn: the concatenation of ParseRichText's runs.
std::string StripTags(std::string_view text);

}  // namespace engine
