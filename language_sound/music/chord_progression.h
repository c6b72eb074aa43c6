// Chord symbols over time ("Am:1 F C:2 G7:2"), and the parts written against them: figures whose
// chord tones follow the chords (bass lines, arpeggios, stabs) and sustained, voice-led pads.
#pragma once

#include <string_view>
#include <vector>

#include "language_sound/music/note_event.h"
#include "language_sound/music/note_notation.h"

namespace starbore::music {

struct Chord {
  double start_beats = 0.0;
  double beats = 4.0;
  int root = 0;                // pitch class, 0 is C
  std::vector<int> intervals;  // semitones above the root, ascending, the root's 0 first
};

// Symbols are a root (C, F#, Bb...) and a quality: "" major, m, 7, m7, maj7, 6, m6, sus2, sus4,
// dim, aug, add9, m9. Durations and bar lines work as in ParseMelody, but a symbol without a
// duration always lasts one bar. Throws std::invalid_argument on an unknown symbol.
std::vector<Chord> ParseChords(std::string_view text, int beats_per_bar = 4);

// How ParseFigure stores chord tone `index` (0 is the root) raised by `octave` octaves.
constexpr int ChordToneCode(int index, int octave) {
  return index + 16 * octave;
}

// The figure played over every chord in turn, restarted at each chord change and cut at the
// next one. Each chord's root sounds in [lowest_root, lowest_root + 12); chord tones past the
// chord's last one continue in the next octave.
std::vector<NoteEvent> ApplyChords(const NoteLine& figure, const std::vector<Chord>& chords,
                                   int lowest_root);

// Each chord held for its length, voiced in close position around `centre` (a MIDI note); each
// voicing is the inversion nearest the previous one, so the voices move little.
std::vector<NoteEvent> PadChords(const std::vector<Chord>& chords, int centre, float velocity);

}  // namespace starbore::music
