/*
 * Synthesizes one tone of an instrument and adds it to a sample buffer. AddTone turns away tones
 * that start past the end and picks the Render instance for the waveform, so that choice costs
 * nothing per sample. Render walks the tone in short blocks: it works out envelope and pitch,
 * fills the block from the oscillators, adds the sub-oscillator, filters, then mixes into the
 * output. Its state is local to the call, so overlapping tones simply sum. ToneFrames tells
 * callers how long a tone lasts, with the same release rule as Render.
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

// Zero and negative times give 0 frames, so callers that divide by the result or need a ramp apply
// their own minimum.
std::size_t Frames(double seconds) {
  return seconds > 0.0 ? static_cast<std::size_t>(std::llround(seconds * kRate)) : 0;
}

// The fractional part of a phase above -16. Truncation is far cheaper than std::floor on
// baseline x86-64 and vectorizes.
float Wrap(float phase) {
  // The offset makes the value positive, where truncation equals floor: -0.25 becomes 15.75 and
  // gives 0.75.
  const float positive = phase + 16.0f;
  return positive - static_cast<float>(static_cast<int>(positive));
}

// The polyBLEP residual that rounds off a unit step at phase 0 for an oscillator moving `step`
// a frame; written with selects, not branches, so it vectorizes.
float PolyBlep(float phase, float step, float inverse_step) {
  // With a step of 0.01, a phase of 0.005 gives a = 0.5 and a residual of -0.25, and a phase of
  // 0.995 gives +0.25. Subtracted from the saw, they pull -0.99 and 0.99 in to -0.74 and 0.74 on
  // either side of the jump.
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
  // Fills the whole block, a fixed count that suits vector code, while the returned phase advances
  // by count only. Entries past count are never mixed into the output.
  for (std::size_t i = 0; i < kBlock; ++i)
    out[i] = Wrap(phase + static_cast<float>(i) * step);
  return Wrap(phase + static_cast<float>(count) * step);
}

// Handles the four plain waveforms; Render produces FM and noise itself.
template <Wave kWave>
void Shape(const Block& phase, float step, float pulse_width, Block& out) {
  // One division here saves one per sample. The step must be above zero, so a tone needs a
  // positive frequency.
  const float inverse_step = 1.0f / step;
  for (std::size_t i = 0; i < kBlock; ++i) {
    const float t = phase[i];
    if constexpr (kWave == Wave::kSine) {
      out[i] = FastSin(t);
    } else if constexpr (kWave == Wave::kTriangle) {
      // Runs from 1 at phase 0 to -1 at the middle and back. It has no jump, so it needs no
      // PolyBlep.
      out[i] = 4.0f * std::fabs(t - 0.5f) - 1.0f;
    } else if constexpr (kWave == Wave::kSaw) {
      out[i] = 2.0f * t - 1.0f - PolyBlep(t, step, inverse_step);
    } else if constexpr (kWave == Wave::kSquare) {
      const float edge = t < pulse_width ? 1.0f : -1.0f;
      // The pulse rises at phase 0 and falls at pulse_width. The second residual is shifted so
      // that the falling edge sits at its phase 0, and subtracted because the step goes down.
      out[i] = edge + PolyBlep(t, step, inverse_step) -
               PolyBlep(Wrap(t + 1.0f - pulse_width), step, inverse_step);
    }
  }
}

// Zero-delay-feedback state-variable low-pass.
class LowPass {
 public:
  // Sets coefficients only and leaves the filter memory alone, so the cutoff can move during a
  // note without a jump. It must run before the first Process, because with zero coefficients the
  // output is silence.
  void Tune(float cutoff_hz, float resonance) {
    // The tangent below grows without bound towards half the sample rate, so the cutoff stops at
    // 21600 Hz.
    const double hz = std::clamp(static_cast<double>(cutoff_hz), 20.0, 0.45 * kRate);
    const auto g = static_cast<float>(std::tan(std::numbers::pi * hz / kRate));
    // Resonance lowers the damping from 2 at 0 to 0.2 at 0.9; the clamp keeps it above zero so
    // that the filter does not ring forever.
    const float k = 2.0f - 2.0f * std::clamp(resonance, 0.0f, 0.9f);
    a1_ = 1.0f / (1.0f + g * (g + k));
    a2_ = g * a1_;
    a3_ = g * a2_;
  }
  void Process(Block& samples, std::size_t count) {
    float ic1 = ic1_;
    float ic2 = ic2_;
    // Stops at count, unlike the oscillator loops: filtering the unused end of a short block would
    // advance the memory past the samples that are heard.
    for (std::size_t i = 0; i < count; ++i) {
      const float v3 = samples[i] - ic2;
      const float v1 = a1_ * ic1 + a2_ * v3;
      const float v2 = ic2 + a2_ * ic1 + a3_ * v3;
      ic1 = 2.0f * v1 - ic1;
      ic2 = 2.0f * v2 - ic2;
      samples[i] = v2;
    }
    ic1_ = ic1;
    ic2_ = ic2;
  }

 private:
  float a1_ = 0.0f, a2_ = 0.0f, a3_ = 0.0f;
  float ic1_ = 0.0f, ic2_ = 0.0f;
};

// `factor` to the power `count`, from a table entry for whole blocks.
float Power(float factor, float block_factor, std::size_t count) {
  // Full blocks are the common case and skip the costly pow; only blocks cut short at a boundary
  // take it.
  return count == kBlock ? block_factor
                         : static_cast<float>(std::pow(factor, static_cast<double>(count)));
}

// Needs start_frame inside out, which AddTone has checked; otherwise the unsigned subtraction for
// length would wrap around.
template <Wave kWave>
void Render(std::span<float> out, const Instrument& ins, const Tone& tone) {
  const std::size_t gate = tone.gate_frames;
  // At least 24 frames, half a millisecond, but never beyond the gate. A 0.6 s attack on a 0.25 s
  // note is squeezed into 0.25 s and still reaches the peak. A gate of 0 leaves no attack, so
  // release_from stays 0 and the tone is silent.
  const std::size_t attack = std::min(std::max<std::size_t>(Frames(ins.envelope.attack), 24), gate);
  const std::size_t release = std::max<std::size_t>(Frames(ins.envelope.release), 24);
  const std::size_t length = std::min(gate + release, out.size() - tone.start_frame);
  float* const dst = out.data() + tone.start_frame;

  const float sustain = std::clamp(ins.envelope.sustain, 0.0f, 1.0f);
  // A decay of 0 gives a factor of 0, which drops to the sustain level within one block. The FM
  // and sweep factors follow the same pattern.
  const auto decay_factor = static_cast<float>(
      ins.envelope.decay > 0.0 ? std::exp(-1.0 / (ins.envelope.decay * kRate)) : 0.0);
  const float decay_block = std::pow(decay_factor, kBlock);
  float decay = 1.0f;  // the part of the peak above sustain still left
  float release_from = 0.0f;

  auto step = static_cast<float>(tone.frequency_hz / kRate);
  float glide_factor = 1.0f;
  std::size_t glide_frames = 0;
  if (tone.end_frequency_hz > 0.0) {
    glide_frames = std::max<std::size_t>(Frames(tone.glide_seconds), 1);
    // The pitch ratio spread evenly over the frames as a factor, so the glide covers equal musical
    // intervals in equal times.
    glide_factor = static_cast<float>(std::pow(tone.end_frequency_hz / tone.frequency_hz,
                                               1.0 / static_cast<double>(glide_frames)));
  }
  const auto detune = static_cast<float>(std::exp2(ins.detune_cents / 1200.0));
  const bool unison = ins.detune_cents != 0.0f;
  float phase = 0.0f;
  // Starting half a cycle away keeps the two oscillators from beginning in step.
  float second_phase = 0.5f;
  float sub_phase = 0.0f;
  float modulator_phase = 0.0f;
  float lfo_phase = 0.0f;
  const auto lfo_step = static_cast<float>(ins.vibrato_hz / kRate);
  // Cents turned into a relative frequency change by the linear approximation, close enough at
  // this size: 14 cents become about 0.0081, or 0.8 % either way.
  const auto vibrato_depth = static_cast<float>(ins.vibrato_cents * std::numbers::ln2 / 1200.0);
  const std::size_t vibrato_ramp = std::max<std::size_t>(Frames(ins.vibrato_delay), 1);
  // fm_index is in radians while phases here count cycles, hence the division by 2 pi.
  const float fm_peak = ins.fm_index * static_cast<float>(1.0 / (2.0 * std::numbers::pi));
  const auto fm_factor =
      static_cast<float>(ins.fm_decay > 0.0 ? std::exp(-1.0 / (ins.fm_decay * kRate)) : 0.0);
  const float fm_block = std::pow(fm_factor, kBlock);
  float fm_left = 1.0f;
  // A zero state would keep the xorshift at zero.
  std::uint32_t noise = tone.seed != 0 ? tone.seed : 1;

  const bool filtered = ins.cutoff_hz > 0.0f;
  const auto sweep_factor =
      static_cast<float>(ins.sweep_decay > 0.0 ? std::exp(-1.0 / (ins.sweep_decay * kRate)) : 0.0);
  const float sweep_block = std::pow(sweep_factor, kBlock);
  // Scaled by velocity, so harder notes open the filter further and sound brighter as well as
  // louder.
  float sweep = ins.cutoff_sweep_hz * tone.velocity;
  LowPass filter;
  const float amplitude = ins.level * tone.velocity;

  Block phases, wave, extra;
  for (std::size_t n = 0; n < length;) {
    // A block never straddles the end of the attack or the gate, so its envelope is one
    // straight piece.
    const std::size_t boundary = n < attack ? attack : (n < gate ? gate : length);
    // With an attack of 24 frames the first blocks are 16 and 8, and full blocks resume from frame
    // 24. The result is at least 1, so the slope below never divides by zero.
    const std::size_t count = std::min({kBlock, boundary - n, length - n});

    float level_start, level_end;
    if (n < attack) {
      level_start = static_cast<float>(n) / static_cast<float>(attack);
      level_end = static_cast<float>(n + count) / static_cast<float>(attack);
      // Remembers the level reached, so that the release starts from it without a jump, even when
      // the gate closes before the decay has settled.
      release_from = level_end;
    } else if (n < gate) {
      level_start = sustain + (1.0f - sustain) * decay;
      decay *= Power(decay_factor, decay_block, count);
      level_end = sustain + (1.0f - sustain) * decay;
      release_from = level_end;
    } else {
      const float r = static_cast<float>(release);
      // Divides by the full release even if the buffer ends sooner, so a cut tone keeps its slope.
      level_start = release_from * (1.0f - static_cast<float>(n - gate) / r);
      level_end = release_from * (1.0f - static_cast<float>(n + count - gate) / r);
    }

    // Vibrato bends this copy only; step keeps the plain pitch for the glide and the key-tracked
    // cutoff.
    float block_step = step;
    if (vibrato_depth != 0.0f) {
      const float ramp = std::min(1.0f, static_cast<float>(n) / static_cast<float>(vibrato_ramp));
      block_step *= 1.0f + vibrato_depth * ramp * FastSin(lfo_phase);
      lfo_phase = Wrap(lfo_phase + static_cast<float>(count) * lfo_step);
    }

    if constexpr (kWave == Wave::kFm) {
      const float index = fm_peak * (ins.fm_sustain + (1.0f - ins.fm_sustain) * fm_left);
      fm_left *= Power(fm_factor, fm_block, count);
      // The modulator goes into extra first, since the carrier's phases are offset by it. fm_left
      // has already been read, so the onset gets the full index.
      modulator_phase = Phases(modulator_phase, block_step * ins.fm_ratio, count, extra);
      phase = Phases(phase, block_step, count, phases);
      for (std::size_t i = 0; i < kBlock; ++i)
        wave[i] = FastSin(Wrap(phases[i] + index * FastSin(extra[i])));
    } else if constexpr (kWave == Wave::kNoise) {
      for (std::size_t i = 0; i < count; ++i) {
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        wave[i] = static_cast<float>(static_cast<std::int32_t>(noise)) * (1.0f / 2147483648.0f);
      }
    } else {
      phase = Phases(phase, block_step, count, phases);
      Shape<kWave>(phases, block_step, ins.pulse_width, wave);
      if (unison) {
        // phases can be reused because the first oscillator is already in wave. Halving the sum
        // keeps the level of a single oscillator.
        second_phase = Phases(second_phase, block_step * detune, count, phases);
        Shape<kWave>(phases, block_step * detune, ins.pulse_width, extra);
        for (std::size_t i = 0; i < kBlock; ++i)
          wave[i] = 0.5f * (wave[i] + extra[i]);
      }
    }
    if (ins.sub_level != 0.0f) {
      sub_phase = Phases(sub_phase, 0.5f * block_step, count, phases);
      for (std::size_t i = 0; i < kBlock; ++i)
        wave[i] += ins.sub_level * FastSin(phases[i]);
    }
    if (filtered) {
      // Once the sweep has died away, and the pitch holds still, the cutoff stays put.
      if (n == 0 || sweep > 0.5f || (ins.key_tracking && n < glide_frames)) {
        // With key tracking cutoff_hz is a percentage of the pitch: 300 at 110 Hz gives 330 Hz.
        // The n == 0 case above ensures the filter is tuned before its first use.
        const float base = ins.key_tracking
                               ? ins.cutoff_hz / 100.0f * step * static_cast<float>(kRate)
                               : ins.cutoff_hz;
        filter.Tune(base + sweep, ins.resonance);
        sweep *= Power(sweep_factor, sweep_block, count);
      }
      filter.Process(wave, count);
    }

    const float slope = (level_end - level_start) / static_cast<float>(count);
    for (std::size_t i = 0; i < count; ++i)
      dst[n + i] += amplitude * (level_start + slope * static_cast<float>(i)) * wave[i];

    // Moves the pitch after the block has sounded, so the tone starts exactly on frequency_hz.
    if (n < glide_frames)
      step *= Power(glide_factor, std::pow(glide_factor, kBlock), count);
    n += count;
  }
}

}  // namespace

// Note 69 is 440 Hz and each 12 notes double it, so 57 gives 220 Hz. Fractions give pitches
// between the semitones.
double MidiHz(double midi_note) {
  return 440.0 * std::exp2((midi_note - 69.0) / 12.0);
}

// The minimum of 24 must match the one in Render, or the reported length and the sound would
// disagree. The end of the output buffer is not considered here.
std::size_t ToneFrames(const Instrument& instrument, const Tone& tone) {
  return tone.gate_frames + std::max<std::size_t>(Frames(instrument.envelope.release), 24);
}

void AddTone(std::span<float> out, const Instrument& instrument, const Tone& tone) {
  if (tone.start_frame >= out.size())
    return;
  switch (instrument.wave) {
    case Wave::kSine:
      Render<Wave::kSine>(out, instrument, tone);
      break;
    case Wave::kTriangle:
      Render<Wave::kTriangle>(out, instrument, tone);
      break;
    case Wave::kSaw:
      Render<Wave::kSaw>(out, instrument, tone);
      break;
    case Wave::kSquare:
      Render<Wave::kSquare>(out, instrument, tone);
      break;
    case Wave::kFm:
      Render<Wave::kFm>(out, instrument, tone);
      break;
    case Wave::kNoise:
      Render<Wave::kNoise>(out, instrument, tone);
      break;
  }
}

}  // namespace starbore::music
