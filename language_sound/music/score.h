// A piece of music as data: parts, each a few short patterns and the order they play in, over a
// shared tempo and metre. RenderScore turns it into a looping clip.
#pragma once

#include <string>
#include <vector>

#include "language_sound/music/drum_kit.h"
#include "language_sound/music/instrument.h"
#include "language_sound/music/note_event.h"

namespace starbore::music {

struct Part {
  std::string name;
  Instrument instrument;
  bool drums = false;  // the events' pitches are Drum values, played on the score's kit
  float gain = 1.0f;
  // Where the part sounds across the stereo field: -1 left, 0 the middle, 1 right.
  float pan = 0.0f;
  int bars_per_pattern = 4;
  std::vector<std::vector<NoteEvent>> patterns;
  // One letter a pattern-long slot: 'a' plays patterns[0], 'b' patterns[1]...; '-' is silent.
  std::string arrangement;
};

struct Score {
  std::string name;
  double tempo_bpm = 120.0;
  int beats_per_bar = 4;
  // Delay of every off-beat eighth, as a fraction of an eighth: 0 is straight, 1/3 a shuffle.
  double swing = 0.0;
  DrumKit kit;
  float loudness_rms = 0.12f;  // the mix is scaled to this RMS...
  float peak_limit = 0.89f;    // ...or lower, so no sample is louder than this
  // That scale, as MeasureScoreGain finds it, stored so playing need not go through the piece
  // first; 0: measured whenever the score is made into a stream.
  float mix_gain = 0.0f;
  std::vector<Part> parts;
};

}  // namespace starbore::music
