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

// A tone played a stretch at a time, so music can be synthesized as it is heard: its
// oscillators, envelope and filter keep their state between calls, and the frames come out the
// same as AddTone's however they are asked for. The instrument must outlive the voice; the
// tone's start_frame is not used. Copying a voice copies where it is.
class ToneVoice {
 public:
  ToneVoice() = default;
  ToneVoice(const Instrument& instrument, const Tone& tone);

  // Frames from the start until the release has died away, and how many of them are done.
  std::size_t length() const { return length_; }
  std::size_t done() const { return done_ - pending_count_ + pending_at_; }
  // Adds the next `frames` frames, at most those left, into `out`. Allocates nothing.
  void Add(float* out, std::size_t frames);
  // Moves on `frames` frames, at most those left, making them but adding them nowhere.
  void Skip(std::size_t frames);

 private:
  static constexpr std::size_t kBlock = 16;
  template <Wave kWave>
  void NextBlock();

  const Instrument* ins_ = nullptr;
  void (ToneVoice::*next_block_)() = nullptr;
  std::size_t gate_ = 0, attack_ = 0, release_ = 0, length_ = 0;
  // Frames made so far; the last block made waits in pending_ until it is all taken.
  std::size_t done_ = 0;
  float pending_[kBlock] = {};
  std::size_t pending_count_ = 0, pending_at_ = 0;

  float sustain_ = 0, decay_factor_ = 0, decay_block_ = 0, decay_ = 1, release_from_ = 0;
  float step_ = 0, glide_factor_ = 1, glide_block_ = 1;
  std::size_t glide_frames_ = 0;
  float detune_ = 1;
  bool unison_ = false;
  float phase_ = 0, second_phase_ = 0.5f, sub_phase_ = 0, modulator_phase_ = 0, lfo_phase_ = 0;
  float lfo_step_ = 0, vibrato_depth_ = 0;
  std::size_t vibrato_ramp_ = 1;
  float fm_peak_ = 0, fm_factor_ = 0, fm_block_ = 0, fm_left_ = 1;
  unsigned noise_ = 1;
  bool filtered_ = false;
  float sweep_factor_ = 0, sweep_block_ = 0, sweep_ = 0;
  float filter_a1_ = 0, filter_a2_ = 0, filter_a3_ = 0, filter_ic1_ = 0, filter_ic2_ = 0;
  float amplitude_ = 0;
};

}  // namespace starbore::music
