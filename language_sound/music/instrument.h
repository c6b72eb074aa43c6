// A small subtractive/FM synthesizer voice: the sound of one score part or effect layer, and the
// tones it plays into a sample buffer. All times are seconds, all levels linear.
#pragma once

#include <cstddef>
#include <span>

namespace starbore::music {

enum class Wave {
  kSine,
  kTriangle,
  kSaw,     // band-limited with polyBLEP
  kSquare,  // band-limited with polyBLEP; pulse_width sets the duty cycle
  kFm,      // a sine carrier phase-modulated by a sine at fm_ratio times its frequency
  kNoise,   // white noise; the pitch only moves the filter when key_tracking is on
};

struct Envelope {
  double attack = 0.005;
  double decay = 0.2;     // time constant of the fall towards the sustain level
  float sustain = 0.6f;   // of the peak
  double release = 0.15;  // linear fall to silence after the gate closes
};

struct Instrument {
  Wave wave = Wave::kSine;
  Envelope envelope;
  float level = 0.3f;            // peak amplitude at velocity 1
  float detune_cents = 0.0f;     // a second oscillator this far above the first; 0: one only
  float pulse_width = 0.5f;      // kSquare
  float sub_level = 0.0f;        // a sine an octave below, for weight in the low end
  float fm_ratio = 1.0f;         // kFm
  float fm_index = 0.0f;         // kFm: modulation depth at the onset, in radians
  float fm_sustain = 0.0f;       // kFm: the fraction of fm_index left once it has decayed
  double fm_decay = 0.3;         // kFm: time constant of the index fall
  float cutoff_hz = 0.0f;        // low-pass cutoff; 0: no filter
  float cutoff_sweep_hz = 0.0f;  // added to the cutoff at the onset and decaying away
  double sweep_decay = 0.15;
  float resonance = 0.0f;     // 0..0.9
  bool key_tracking = false;  // the cutoff is a multiple of the note's frequency (cutoff_hz / 100)
  float vibrato_hz = 0.0f;
  float vibrato_cents = 0.0f;
  double vibrato_delay = 0.25;  // vibrato fades in over this long from the onset
};

struct Tone {
  std::size_t start_frame = 0;
  std::size_t gate_frames = 0;  // held this long, then released
  double frequency_hz = 440.0;
  double end_frequency_hz = 0.0;  // reached by an exponential glide over glide_seconds; 0: none
  double glide_seconds = 0.0;
  float velocity = 0.8f;
  unsigned seed = 1;  // noise sequence of kNoise
};

double MidiHz(double midi_note);

// Frames from the tone's start until its release has died away.
std::size_t ToneFrames(const Instrument& instrument, const Tone& tone);

// Adds the tone into `out` at the engine's 48 kHz; whatever would fall past the end is dropped.
// The attack is at least half a millisecond, so a tone never starts on a step.
void AddTone(std::span<float> out, const Instrument& instrument, const Tone& tone);

}  // namespace starbore::music
