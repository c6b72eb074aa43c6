// One note of a score line: where it starts and how long it is held, in beats from the start of
// its pattern, which pitch it plays and how hard.
#pragma once

namespace starbore::music {

struct NoteEvent {
  double start_beats = 0.0;
  double beats = 1.0;
  // A MIDI note (69 is A4, 440 Hz) on tonal parts, a Drum on drum parts, or a chord-tone index
  // (0 is the root) in figures that chords are applied to.
  int pitch = 60;
  float velocity = 0.8f;  // 0..1
};

}  // namespace starbore::music
