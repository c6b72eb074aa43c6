/*
 * Turns notation strings into Parts. Each builder starts from a Part filled in from the layout,
 * then parses its patterns in the order given, so the first becomes the arrangement's 'a' and the
 * second its 'b'. Melodies, figures and pads are measured against the pattern slot, while drum
 * rows are spread to fit it.
 */
#include "language_sound/music/score_parts.h"

#include <cmath>
#include <stdexcept>

#include "language_sound/music/chord_progression.h"
#include "language_sound/music/note_notation.h"

namespace starbore::music {
namespace {

double SlotBeats(const PartLayout& layout) {
  return static_cast<double>(layout.bars_per_pattern * layout.beats_per_bar);
}

// The tolerance absorbs rounding: a triplet eighth is a third of a beat, so a sum of them may just
// miss a whole number. The message counts patterns from 0, so pattern 1 is the arrangement's 'b'.
void CheckLength(const PartLayout& layout, std::size_t pattern, double beats) {
  if (std::fabs(beats - SlotBeats(layout)) > 1e-9) {
    throw std::invalid_argument(layout.name + " pattern " + std::to_string(pattern) + ": " +
                                std::to_string(beats) + " beats in a " +
                                std::to_string(SlotBeats(layout)) + "-beat slot");
  }
}

// The arrangement is copied as it is, so its letters must match the patterns the caller passes.
// beats_per_bar is not carried over; it only serves the parsing and length checks here.
Part Empty(const PartLayout& layout, const Instrument& instrument) {
  Part part;
  part.name = layout.name;
  part.instrument = instrument;
  part.gain = layout.gain;
  part.bars_per_pattern = layout.bars_per_pattern;
  part.arrangement = layout.arrangement;
  return part;
}

// Relies on the chords being in time order: a last chord at beat 14 lasting 2 gives 16. No chords
// give 0, which fails CheckLength for a slot of normal length.
double ChordsBeats(const std::vector<Chord>& chords) {
  return chords.empty() ? 0.0 : chords.back().start_beats + chords.back().beats;
}

}  // namespace

Part MelodyPart(const PartLayout& layout, const Instrument& instrument,
                const std::vector<std::string_view>& patterns) {
  Part part = Empty(layout, instrument);
  for (std::size_t i = 0; i < patterns.size(); ++i) {
    NoteLine line = ParseMelody(patterns[i], layout.beats_per_bar);
    CheckLength(layout, i, line.beats);
    part.patterns.push_back(std::move(line.events));
  }
  return part;
}

Part FigurePart(const PartLayout& layout, const Instrument& instrument, int lowest_root,
                const std::vector<FigurePattern>& patterns) {
  Part part = Empty(layout, instrument);
  for (std::size_t i = 0; i < patterns.size(); ++i) {
    const std::vector<Chord> chords = ParseChords(patterns[i].chords, layout.beats_per_bar);
    // Only the progression is measured, so a one-bar figure can go with four bars of chords.
    CheckLength(layout, i, ChordsBeats(chords));
    part.patterns.push_back(
        ApplyChords(ParseFigure(patterns[i].figure, layout.beats_per_bar), chords, lowest_root));
  }
  return part;
}

Part PadPart(const PartLayout& layout, const Instrument& instrument, int centre,
             const std::vector<std::string_view>& chord_patterns) {
  Part part = Empty(layout, instrument);
  for (std::size_t i = 0; i < chord_patterns.size(); ++i) {
    const std::vector<Chord> chords = ParseChords(chord_patterns[i], layout.beats_per_bar);
    CheckLength(layout, i, ChordsBeats(chords));
    part.patterns.push_back(PadChords(chords, centre, 0.8f));
  }
  return part;
}

Part DrumPart(const PartLayout& layout, const std::vector<std::string_view>& patterns) {
  Part part = Empty(layout, Instrument{});
  part.drums = true;
  // Needs no CheckLength, as ParseDrums is given the slot's length: 16 steps in a 4-beat slot are
  // 0.25 beats each.
  for (std::string_view pattern : patterns)
    part.patterns.push_back(ParseDrums(pattern, SlotBeats(layout)).events);
  return part;
}

Part At(float pan, Part part) {
  part.pan = pan;
  return part;
}

}  // namespace starbore::music
