// A compact text notation for score lines, so melodies, bass figures and drum grooves read like
// music in the source.
//
// Melodies and figures are tokens separated by spaces: a pitch, an optional ":" duration, an
// optional "!" (accent) or "?" (soft), and an optional "~" that ties the next token on.
//   pitch     "a4", "c#5", "eb3", "r" (rest); in figures "@1" is the chord root, "@2" the next
//             chord tone and so on, "'" raises an octave and "," lowers one ("@1'", "@3,");
//             "+" stacks pitches into one chord ("c4+e4+g4")
//   duration  a note value: ":4" quarter, ":8" eighth, ":2." dotted half, ":12" triplet eighth;
//             a token without one keeps the previous duration (a quarter at first)
//   "|"       a bar line; it must fall on a bar boundary, which catches miscounted bars
// Drum grooves are voice rows "k:x...x...": one character a step, the steps spread evenly over
// the pattern, the same number in every row; "X" accent, "x" normal, "o" soft, "g" ghost, "." rest.
// Voices: k kick, s snare, h closed hat, o open hat, c clap, b wood block, t tom.
#pragma once

#include <string_view>
#include <vector>

#include "language_sound/music/note_event.h"

namespace starbore::music {

struct NoteLine {
  std::vector<NoteEvent> events;
  double beats = 0.0;  // the line's length, rests included
};

// The next whitespace-separated token of `text` from `pos` on; false at the end of the text.
bool NextNotationToken(std::string_view text, std::size_t& pos, std::string_view& token);
// Throws std::invalid_argument unless `beat` falls on a bar line.
void CheckBarLine(double beat, double beats_per_bar);

// Each throws std::invalid_argument naming the bad token.
NoteLine ParseMelody(std::string_view text, int beats_per_bar = 4);
NoteLine ParseFigure(std::string_view text, int beats_per_bar = 4);
NoteLine ParseDrums(std::string_view text, double pattern_beats);

}  // namespace starbore::music
