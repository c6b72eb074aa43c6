/*
 * Turns an instrument and a tone into samples, sixteen frames or fewer at a time. The ToneVoice
 * constructor converts seconds, cents and hertz into per-frame steps and factors and picks the
 * block maker for the waveform. Add and Skip draw on a small buffer of finished samples and call
 * NextBlock when it runs dry; NextBlock shapes the oscillators, adds the sub-oscillator, filters,
 * applies the envelope and moves the state on. Blocks are cut by the tone's own timeline, not by
 * the caller's requests, so any split of calls gives the same samples. AddTone plays a whole tone
 * through one voice.
 */
#include "language_sound/music/instrument.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/audio/audio_clip.h"
#include "language_sound/music/fast_sine.h"

namespace starbore::music {
namespace {

constexpr double kRate = engine::AudioClip::kSampleRateHz;
// A voice runs in blocks of this many frames: the oscillators fill a block with plain loops the
// compiler turns into vector code, while slow controls (envelope slope, vibrato, glide, filter
// sweep, FM depth) move once a block, a third of a millisecond.
constexpr std::size_t kBlock = 16;
using Block = std::array<float, kBlock>;

// Rounds to the nearest frame: 0.005 s gives 240. Zero and negative times give 0, which callers
// raise to a minimum where they need one.
std::size_t Frames(double seconds) {
  return seconds > 0.0 ? static_cast<std::size_t>(std::llround(seconds * kRate)) : 0;
}

// The fractional part of a phase above -16. Truncation is far cheaper than std::floor on
// baseline x86-64 and vectorizes.
float Wrap(float phase) {
  // The offset makes the value positive, where truncation equals floor: -0.25 becomes 15.75, less
  // 15, which is 0.75.
  const float positive = phase + 16.0f;
  return positive - static_cast<float>(static_cast<int>(positive));
}

// The polyBLEP residual that rounds off a unit step at phase 0 for an oscillator moving `step`
// a frame; written with selects, not branches, so it vectorizes.
float PolyBlep(float phase, float step, float inverse_step) {
  // `rising` is -(1 - a)^2, climbing from -1 to 0 in the frame after the step; `falling` is (1 +
  // b)^2, climbing from 0 to 1 in the frame before it.
  const float a = phase * inverse_step;
  const float b = (phase - 1.0f) * inverse_step;
  const float rising = a + a - a * a - 1.0f;
  const float falling = b * b + b + b + 1.0f;
  // At most one applies, as a step is below half a cycle.
  return (phase < step ? rising : 0.0f) + (phase > 1.0f - step ? falling : 0.0f);
}

// One oscillator's phases over a block, starting at `phase` and moving `step` a frame; returns
// the phase after the block.
float Phases(float phase, float step, std::size_t count, Block& out) {
  // Fills the whole block even when `count` is smaller, keeping the loop length fixed; only
  // `count` frames move the phase that is returned.
  for (std::size_t i = 0; i < kBlock; ++i)
    out[i] = Wrap(phase + static_cast<float>(i) * step);
  return Wrap(phase + static_cast<float>(count) * step);
}

// The waveform is a template argument, so the choice is made at compile time and the loop has no
// branch on it.
template <Wave kWave>
void Shape(const Block& phase, float step, float pulse_width, Block& out) {
  const float inverse_step = 1.0f / step;
  for (std::size_t i = 0; i < kBlock; ++i) {
    const float t = phase[i];
    if constexpr (kWave == Wave::kSine) {
      out[i] = FastSin(t);
    } else if constexpr (kWave == Wave::kTriangle) {
      // Runs from 1 at phase 0 to -1 at one half and back; with no jump in it, it gets no step
      // correction.
      out[i] = 4.0f * std::fabs(t - 0.5f) - 1.0f;
    } else if constexpr (kWave == Wave::kSaw) {
      // The wrap is a downward jump from 1 to -1, so the residual is subtracted; both sides then
      // meet at 0.
      out[i] = 2.0f * t - 1.0f - PolyBlep(t, step, inverse_step);
    } else if constexpr (kWave == Wave::kSquare) {
      const float edge = t < pulse_width ? 1.0f : -1.0f;
      // Two jumps to round: up at phase 0, and down at `pulse_width`, which the shifted phase
      // brings to 0.
      out[i] = edge + PolyBlep(t, step, inverse_step) -
               PolyBlep(Wrap(t + 1.0f - pulse_width), step, inverse_step);
    }
  }
}

// Zero-delay-feedback state-variable low-pass: coefficients a1, a2, a3 and the two integrator
// states.
struct LowPass {
  float a1, a2, a3, ic1, ic2;

  void Tune(float cutoff_hz, float resonance) {
    // Stays below half the sample rate, where the tangent runs off to infinity; the top is 21600
    // Hz.
    const double hz = std::clamp(static_cast<double>(cutoff_hz), 20.0, 0.45 * kRate);
    const auto g = static_cast<float>(std::tan(std::numbers::pi * hz / kRate));
    // Damping: 2 at no resonance, 0.2 at the upper limit of 0.9. It must stay above 0 or the
    // filter would ring on without dying away.
    const float k = 2.0f - 2.0f * std::clamp(resonance, 0.0f, 0.9f);
    a1 = 1.0f / (1.0f + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
  }
  // Runs over `count` frames, not the whole block, as the integrator states must advance only by
  // frames that are played.
  void Process(Block& samples, std::size_t count) {
    float c1 = ic1;
    float c2 = ic2;
    for (std::size_t i = 0; i < count; ++i) {
      const float v3 = samples[i] - c2;
      const float v1 = a1 * c1 + a2 * v3;
      const float v2 = c2 + a2 * c1 + a3 * v3;
      c1 = 2.0f * v1 - c1;
      c2 = 2.0f * v2 - c2;
      samples[i] = v2;
    }
    ic1 = c1;
    ic2 = c2;
  }
};

// `factor` to the power `count`, from a table entry for whole blocks.
float Power(float factor, float block_factor, std::size_t count) {
  return count == kBlock ? block_factor
                         : static_cast<float>(std::pow(factor, static_cast<double>(count)));
}

}  // namespace

// Note 69 is 440 Hz and 12 notes double it, so 81 gives 880. Fractions of a note work too.
double MidiHz(double midi_note) {
  return 440.0 * std::exp2((midi_note - 69.0) / 12.0);
}

// The 24-frame minimum must match the one for `release_` in the ToneVoice constructor, or this
// length and the voice's would differ.
std::size_t ToneFrames(const Instrument& instrument, const Tone& tone) {
  return tone.gate_frames + std::max<std::size_t>(Frames(instrument.envelope.release), 24);
}

void AddTone(std::span<float> out, const Instrument& instrument, const Tone& tone) {
  // Also keeps the unsigned subtraction below from wrapping round.
  if (tone.start_frame >= out.size())
    return;
  ToneVoice voice(instrument, tone);
  voice.Add(out.data() + tone.start_frame, std::min(voice.length(), out.size() - tone.start_frame));
}

// Keeps a pointer to the instrument, and chooses the block maker once so that no block has to test
// the waveform.
ToneVoice::ToneVoice(const Instrument& ins, const Tone& tone) : ins_(&ins) {
  switch (ins.wave) {
    case Wave::kSine:
      next_block_ = &ToneVoice::NextBlock<Wave::kSine>;
      break;
    case Wave::kTriangle:
      next_block_ = &ToneVoice::NextBlock<Wave::kTriangle>;
      break;
    case Wave::kSaw:
      next_block_ = &ToneVoice::NextBlock<Wave::kSaw>;
      break;
    case Wave::kSquare:
      next_block_ = &ToneVoice::NextBlock<Wave::kSquare>;
      break;
    case Wave::kFm:
      next_block_ = &ToneVoice::NextBlock<Wave::kFm>;
      break;
    case Wave::kNoise:
      next_block_ = &ToneVoice::NextBlock<Wave::kNoise>;
      break;
  }
  gate_ = tone.gate_frames;
  // At least 24 frames, but never past the gate: a 10-frame gate gets a 10-frame attack that still
  // reaches the peak.
  attack_ = std::min(std::max<std::size_t>(Frames(ins.envelope.attack), 24), gate_);
  release_ = std::max<std::size_t>(Frames(ins.envelope.release), 24);
  length_ = gate_ + release_;

  sustain_ = std::clamp(ins.envelope.sustain, 0.0f, 1.0f);
  // The factor for one frame; a decay of 0.2 s takes 9600 frames to fall to 1/e. Without a decay
  // it is 0, and the level drops to the sustain within one block.
  decay_factor_ = static_cast<float>(
      ins.envelope.decay > 0.0 ? std::exp(-1.0 / (ins.envelope.decay * kRate)) : 0.0);
  decay_block_ = std::pow(decay_factor_, kBlock);

  step_ = static_cast<float>(tone.frequency_hz / kRate);
  if (tone.end_frequency_hz > 0.0) {
    glide_frames_ = std::max<std::size_t>(Frames(tone.glide_seconds), 1);
    // The per-frame ratio: an octave up over 4800 frames is 2 to the power 1/4800. The starting
    // frequency must not be 0.
    glide_factor_ = static_cast<float>(std::pow(tone.end_frequency_hz / tone.frequency_hz,
                                                1.0 / static_cast<double>(glide_frames_)));
  }
  glide_block_ = std::pow(glide_factor_, kBlock);
  detune_ = static_cast<float>(std::exp2(ins.detune_cents / 1200.0));
  unison_ = ins.detune_cents != 0.0f;
  lfo_step_ = static_cast<float>(ins.vibrato_hz / kRate);
  // Cents as a relative change of frequency, by the linear approximation: 20 cents is about
  // 0.0116.
  vibrato_depth_ = static_cast<float>(ins.vibrato_cents * std::numbers::ln2 / 1200.0);
  vibrato_ramp_ = std::max<std::size_t>(Frames(ins.vibrato_delay), 1);
  // Radians to cycles, the unit of the phases. Wrap needs a phase above -16, so the index has to
  // stay below about 100 radians.
  fm_peak_ = ins.fm_index * static_cast<float>(1.0 / (2.0 * std::numbers::pi));
  fm_factor_ =
      static_cast<float>(ins.fm_decay > 0.0 ? std::exp(-1.0 / (ins.fm_decay * kRate)) : 0.0);
  fm_block_ = std::pow(fm_factor_, kBlock);
  // The xorshift generator would stay at 0 for ever from a 0 seed, so seeds 0 and 1 sound the
  // same.
  noise_ = tone.seed != 0 ? tone.seed : 1;

  filtered_ = ins.cutoff_hz > 0.0f;
  sweep_factor_ =
      static_cast<float>(ins.sweep_decay > 0.0 ? std::exp(-1.0 / (ins.sweep_decay * kRate)) : 0.0);
  sweep_block_ = std::pow(sweep_factor_, kBlock);
  // Scaled by velocity, so a harder note opens brighter as well as louder.
  sweep_ = ins.cutoff_sweep_hz * tone.velocity;
  amplitude_ = ins.level * tone.velocity;
}

void ToneVoice::Add(float* out, std::size_t frames) {
  frames = std::min(frames, length_ - done());
  while (frames > 0) {
    // After a request for 10 frames of a 16-frame block, 6 wait here and go out first on the next
    // call.
    if (pending_at_ == pending_count_)
      (this->*next_block_)();
    const std::size_t count = std::min(frames, pending_count_ - pending_at_);
    for (std::size_t i = 0; i < count; ++i)
      out[i] += pending_[pending_at_ + i];
    pending_at_ += count;
    out += count;
    frames -= count;
  }
}

// Still makes every block, since phases, noise and filter states follow from the frames before; it
// saves only the adding.
void ToneVoice::Skip(std::size_t frames) {
  frames = std::min(frames, length_ - done());
  while (frames > 0) {
    if (pending_at_ == pending_count_)
      (this->*next_block_)();
    const std::size_t count = std::min(frames, pending_count_ - pending_at_);
    pending_at_ += count;
    frames -= count;
  }
}

template <Wave kWave>
void ToneVoice::NextBlock() {
  const Instrument& ins = *ins_;
  const std::size_t n = done_;
  // A block never straddles the end of the attack or the gate, so its envelope is one straight
  // piece.
  const std::size_t boundary = n < attack_ ? attack_ : (n < gate_ ? gate_ : length_);
  // Never 0, as callers stop at `length_`. An attack of 24 frames is made as 16 and 8. The class's
  // `kBlock` is used here and must equal the one that sizes Block.
  const std::size_t count = std::min({kBlock, boundary - n, length_ - n});

  float level_start, level_end;
  if (n < attack_) {
    level_start = static_cast<float>(n) / static_cast<float>(attack_);
    level_end = static_cast<float>(n + count) / static_cast<float>(attack_);
    // Kept up to date through attack and decay, so the release starts from the level actually
    // reached, without a jump.
    release_from_ = level_end;
  } else if (n < gate_) {
    level_start = sustain_ + (1.0f - sustain_) * decay_;
    decay_ *= Power(decay_factor_, decay_block_, count);
    level_end = sustain_ + (1.0f - sustain_) * decay_;
    release_from_ = level_end;
  } else {
    const float r = static_cast<float>(release_);
    level_start = release_from_ * (1.0f - static_cast<float>(n - gate_) / r);
    level_end = release_from_ * (1.0f - static_cast<float>(n + count - gate_) / r);
  }

  float block_step = step_;
  if (vibrato_depth_ != 0.0f) {
    // Fades the depth in from 0 at the onset. The vibrato bends `block_step` only, leaving `step_`
    // as the true pitch for the glide and key tracking.
    const float ramp = std::min(1.0f, static_cast<float>(n) / static_cast<float>(vibrato_ramp_));
    block_step *= 1.0f + vibrato_depth_ * ramp * FastSin(lfo_phase_);
    lfo_phase_ = Wrap(lfo_phase_ + static_cast<float>(count) * lfo_step_);
  }

  Block phases, wave, extra;
  if constexpr (kWave == Wave::kFm) {
    // Falls from the full index towards its `fm_sustain` fraction, so the tone starts bright and
    // mellows.
    const float index = fm_peak_ * (ins.fm_sustain + (1.0f - ins.fm_sustain) * fm_left_);
    fm_left_ *= Power(fm_factor_, fm_block_, count);
    modulator_phase_ = Phases(modulator_phase_, block_step * ins.fm_ratio, count, extra);
    phase_ = Phases(phase_, block_step, count, phases);
    for (std::size_t i = 0; i < kBlock; ++i)
      wave[i] = FastSin(Wrap(phases[i] + index * FastSin(extra[i])));
  } else if constexpr (kWave == Wave::kNoise) {
    std::uint32_t noise = noise_;
    for (std::size_t i = 0; i < count; ++i) {
      noise ^= noise << 13;
      noise ^= noise >> 17;
      noise ^= noise << 5;
      // Read as signed and divided by 2^31, which gives values from -1 up to just below 1.
      wave[i] = static_cast<float>(static_cast<std::int32_t>(noise)) * (1.0f / 2147483648.0f);
    }
    noise_ = noise;
  } else {
    phase_ = Phases(phase_, block_step, count, phases);
    Shape<kWave>(phases, block_step, ins.pulse_width, wave);
    if (unison_) {
      // `phases` is free again once the first oscillator is shaped. The two are averaged, so the
      // second adds no peak level.
      second_phase_ = Phases(second_phase_, block_step * detune_, count, phases);
      Shape<kWave>(phases, block_step * detune_, ins.pulse_width, extra);
      for (std::size_t i = 0; i < kBlock; ++i)
        wave[i] = 0.5f * (wave[i] + extra[i]);
    }
  }
  if (ins.sub_level != 0.0f) {
    sub_phase_ = Phases(sub_phase_, 0.5f * block_step, count, phases);
    for (std::size_t i = 0; i < kBlock; ++i)
      wave[i] += ins.sub_level * FastSin(phases[i]);
  }
  if (filtered_) {
    LowPass filter{filter_a1_, filter_a2_, filter_a3_, filter_ic1_, filter_ic2_};
    // Once the sweep has died away, and the pitch holds still, the cutoff stays put.
    if (n == 0 || sweep_ > 0.5f || (ins.key_tracking && n < glide_frames_)) {
      // Follows the glide through `step_`: a `cutoff_hz` of 300 on a 440 Hz note gives 1320 Hz.
      const float base = ins.key_tracking
                             ? ins.cutoff_hz / 100.0f * step_ * static_cast<float>(kRate)
                             : ins.cutoff_hz;
      // Tuned before the sweep decays, so the first block gets the full sweep.
      filter.Tune(base + sweep_, ins.resonance);
      sweep_ *= Power(sweep_factor_, sweep_block_, count);
    }
    filter.Process(wave, count);
    filter_a1_ = filter.a1;
    filter_a2_ = filter.a2;
    filter_a3_ = filter.a3;
    filter_ic1_ = filter.ic1;
    filter_ic2_ = filter.ic2;
  }

  // The last frame stops one slope step short of `level_end`, where the next block begins, so no
  // level is played twice.
  const float slope = (level_end - level_start) / static_cast<float>(count);
  for (std::size_t i = 0; i < count; ++i)
    pending_[i] = amplitude_ * (level_start + slope * static_cast<float>(i)) * wave[i];

  if (n < glide_frames_)
    step_ *= Power(glide_factor_, glide_block_, count);
  // Overwrites the buffer's bookkeeping, so this may run only once the previous block is used up,
  // as Add and Skip check.
  done_ = n + count;
  pending_count_ = count;
  pending_at_ = 0;
}

}  // namespace starbore::music
