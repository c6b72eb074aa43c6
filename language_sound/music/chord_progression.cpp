/*
 * Turns chord symbols into a timed list of chords and writes parts against it. ParseChords makes
 * the list, with each root kept as a pitch class without an octave. ApplyChords and PadChords both
 * read such a list and choose the octaves themselves, one from a lowest root and the other from a
 * centre note. Times are in beats from the start of the text, and no state is kept between calls.
 */
#include "language_sound/music/chord_progression.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <string>

namespace starbore::music {
namespace {

struct Quality {
  std::string_view suffix;
  std::vector<int> intervals;
};

// The whole suffix must match, so "m" is not mistaken for "m7" and the table order is free. The
// pointer leads into a static table and stays valid; null means an unknown quality.
const std::vector<int>* QualityIntervals(std::string_view suffix) {
  static const Quality kQualities[] = {
      {"", {0, 4, 7}},           {"m", {0, 3, 7}},    {"7", {0, 4, 7, 10}}, {"m7", {0, 3, 7, 10}},
      {"maj7", {0, 4, 7, 11}},   {"6", {0, 4, 7, 9}}, {"m6", {0, 3, 7, 9}}, {"sus2", {0, 2, 7}},
      {"sus4", {0, 5, 7}},       {"dim", {0, 3, 6}},  {"aug", {0, 4, 8}},   {"add9", {0, 4, 7, 14}},
      {"m9", {0, 3, 7, 10, 14}},
  };
  for (const Quality& quality : kQualities) {
    if (quality.suffix == suffix)
      return &quality.intervals;
  }
  return nullptr;
}

// The % operator keeps the sign of its left side, so -1 % 12 is -1; adding 12 and reducing again
// gives 11.
int Mod12(int value) {
  return ((value % 12) + 12) % 12;
}

}  // namespace

std::vector<Chord> ParseChords(std::string_view text, int beats_per_bar) {
  std::vector<Chord> chords;
  double beat = 0.0;
  std::size_t pos = 0;
  std::string_view token;
  while (NextNotationToken(text, pos, token)) {
    if (token == "|") {
      CheckBarLine(beat, beats_per_bar);
      continue;
    }
    const std::size_t colon = token.find(':');
    // Without a colon the length is npos, which takes the whole token.
    const std::string_view symbol = token.substr(0, colon);
    double duration = beats_per_bar;
    if (colon != std::string_view::npos) {
      // Reuse the note grammar for the duration: "c4:2." is a dotted half.
      const NoteLine probe = ParseMelody("c4" + std::string(token.substr(colon)), beats_per_bar);
      duration = probe.beats;
    }
    static constexpr int kLetterSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A..G
    if (symbol.empty() || symbol[0] < 'A' || symbol[0] > 'G')
      throw std::invalid_argument("chord '" + std::string(token) + "': unknown root");
    int root = kLetterSemitones[symbol[0] - 'A'];
    std::size_t at = 1;
    if (at < symbol.size() && (symbol[at] == '#' || symbol[at] == 'b')) {
      // This may step outside 0 to 11, as "Cb" gives -1; Mod12 wraps it to 11 when the chord is
      // stored.
      root += symbol[at] == '#' ? 1 : -1;
      ++at;
    }
    // What is left after the root and accidental is the quality: "F#m7" gives root 6 and suffix
    // "m7", while "Bb" leaves an empty suffix, a major chord.
    const std::vector<int>* intervals = QualityIntervals(symbol.substr(at));
    if (intervals == nullptr)
      throw std::invalid_argument("chord '" + std::string(token) + "': unknown quality");
    chords.push_back({beat, duration, Mod12(root), *intervals});
    beat += duration;
  }
  return chords;
}

std::vector<NoteEvent> ApplyChords(const NoteLine& figure, const std::vector<Chord>& chords,
                                   int lowest_root) {
  std::vector<NoteEvent> notes;
  // A figure of no length would never move the pass loop forward. Written this way round, the test
  // also stops NaN.
  if (!(figure.beats > 0.0))
    return notes;
  for (const Chord& chord : chords) {
    // Finds the chord's root at or above lowest_root: with 40 and root 9, Mod12(-31) is 5, so the
    // root sounds at 45.
    const int root = lowest_root + Mod12(chord.root - lowest_root);
    const int tones = static_cast<int>(chord.intervals.size());
    const double chord_end = chord.start_beats + chord.beats;
    // The small tolerance keeps rounding in the summed beats from starting an extra pass right at
    // the chord's end.
    for (double pass = chord.start_beats; pass < chord_end - 1e-9; pass += figure.beats) {
      for (const NoteEvent& event : figure.events) {
        const double start = pass + event.start_beats;
        if (start >= chord_end - 1e-9)
          continue;
        // Codes are index + 16 * octave; floor division keeps negative octaves right.
        const int octave = static_cast<int>(std::floor(event.pitch / 16.0));
        const int index = event.pitch - 16 * octave;
        // An index past the last tone wraps and climbs an octave: index 4 on a triad {0, 4, 7} is
        // tone 1 plus 12, so 16 semitones above the root.
        const int pitch = root + chord.intervals[static_cast<std::size_t>(index % tones)] +
                          12 * (index / tones + octave);
        notes.push_back({start, std::min(event.beats, chord_end - start), pitch, event.velocity});
      }
    }
  }
  return notes;
}

std::vector<NoteEvent> PadChords(const std::vector<Chord>& chords, int centre, float velocity) {
  std::vector<NoteEvent> notes;
  // The first chord has no predecessor, so it is measured from the centre alone.
  double previous_mean = centre;
  for (const Chord& chord : chords) {
    // Close-position voicings: each chord tone in turn at the bottom, the rest stacked above it
    // within an octave, and every octave placement within two octaves of the centre.
    std::vector<int> pitch_classes;
    for (int interval : chord.intervals)
      pitch_classes.push_back(Mod12(chord.root + interval));
    std::vector<int> best;
    double best_distance = std::numeric_limits<double>::max();
    for (std::size_t bottom = 0; bottom < pitch_classes.size(); ++bottom) {
      // The range reaches further down than up because the other tones are stacked above the base.
      for (int base = centre - 24; base <= centre + 12; ++base) {
        if (Mod12(base) != pitch_classes[bottom])
          continue;
        std::vector<int> voicing = {base};
        for (std::size_t k = 1; k < pitch_classes.size(); ++k) {
          const int pc = pitch_classes[(bottom + k) % pitch_classes.size()];
          // Each tone goes 0 to 11 semitones above the one before: from 64, pitch class 7 is 3 up,
          // at 67.
          voicing.push_back(voicing.back() + Mod12(pc - voicing.back()));
        }
        const double mean = std::accumulate(voicing.begin(), voicing.end(), 0.0) /
                            static_cast<double>(voicing.size());
        // Stay near the previous chord, and never drift far from the centre.
        const double distance = std::fabs(mean - previous_mean) + 0.25 * std::fabs(mean - centre);
        // The strict comparison keeps the first of equal candidates, which makes the result
        // repeatable.
        if (distance < best_distance) {
          best_distance = distance;
          best = voicing;
        }
      }
    }
    // Every chord needs at least one interval; without one, best stays empty and this divides by
    // zero.
    previous_mean =
        std::accumulate(best.begin(), best.end(), 0.0) / static_cast<double>(best.size());
    for (int pitch : best)
      notes.push_back({chord.start_beats, chord.beats, pitch, velocity});
  }
  return notes;
}

}  // namespace starbore::music
