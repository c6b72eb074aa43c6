// Builders that turn notation into the parts of a Score, checking that every pattern is exactly
// as long as the part's pattern slot (std::invalid_argument otherwise).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "language_sound/music/score.h"

namespace starbore::music {

struct PartLayout {
  std::string name;
  float gain = 1.0f;
  int bars_per_pattern = 4;
  std::string arrangement;
  int beats_per_bar = 4;
};

// Patterns in the ParseMelody notation.
Part MelodyPart(const PartLayout& layout, const Instrument& instrument,
                const std::vector<std::string_view>& patterns);

// Each pattern is a figure (ParseFigure) played over a chord progression (ParseChords).
struct FigurePattern {
  std::string_view figure;
  std::string_view chords;
};
Part FigurePart(const PartLayout& layout, const Instrument& instrument, int lowest_root,
                const std::vector<FigurePattern>& patterns);

// Each pattern is a chord progression held as voice-led pads around `centre`.
Part PadPart(const PartLayout& layout, const Instrument& instrument, int centre,
             const std::vector<std::string_view>& chord_patterns);

// Patterns in the ParseDrums notation.
Part DrumPart(const PartLayout& layout, const std::vector<std::string_view>& patterns);

// The part standing at `pan` across the stereo field (Part::pan), as a band is placed on a stage:
// bass, drums and pads stay in the middle, the lead and the accompaniment to either side of it.
Part At(float pan, Part part);

}  // namespace starbore::music
