/*
 * Renders every drum voice of a kit once, when a DrumSounds is constructed, so that playing a hit
 * is only a lookup. A voice allocates a silent buffer, adds pitch sweeps and filtered noise to it,
 * and shapes its ends to zero. The constructor then scales the result to that voice's share of the
 * kit level and stores it under its Drum value. The noise seeds are fixed, so equal kits give
 * equal samples.
 */
#include "language_sound/music/drum_kit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/audio/audio_clip.h"
#include "language_sound/music/fast_sine.h"

namespace starbore::music {
namespace {

constexpr double kRate = engine::AudioClip::kSampleRateHz;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A 32-bit xorshift generator. The seed must not be zero, because zero maps to itself and the
// noise would be silence.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed) {}
  double Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Reading the bits as signed and dividing by 2^31 gives values from -1 up to just below 1.
    return static_cast<double>(static_cast<std::int32_t>(state_)) / 2147483648.0;
  }

 private:
  std::uint32_t state_;
};

// The length is truncated to whole samples; seconds must not be negative, as the cast would be
// undefined.
std::vector<float> Silence(double seconds) {
  return std::vector<float>(static_cast<std::size_t>(seconds * kRate));
}

// A short linear fade-in and a fade to exact silence over the last tenth, so every hit starts
// and ends on zero.
void Shape(std::vector<float>& samples, double attack_seconds) {
  // The extra sample keeps the divisor above zero even for an attack of 0. At 0.0008 s the ramp is
  // 38 + 1 = 39 samples.
  const std::size_t attack =
      std::min(samples.size(), static_cast<std::size_t>(attack_seconds * kRate) + 1);
  for (std::size_t i = 0; i < attack; ++i)
    samples[i] *= static_cast<float>(i) / static_cast<float>(attack);
  // Counted backwards from the end, so the last sample is multiplied by 0. Buffers under ten
  // samples get no tail.
  const std::size_t tail = samples.size() / 10;
  for (std::size_t i = 0; i < tail; ++i)
    samples[samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(tail);
}

// A sine whose pitch falls exponentially from `start_hz` to `end_hz`, decaying with `decay`.
void AddSweep(std::vector<float>& out, double start_hz, double end_hz, double sweep_seconds,
              double decay, double amplitude) {
  // Both are factors per sample that leave 1/e after the given time. The kick, falling from 150 to
  // 48 Hz, is near 85 Hz after its 0.035 s.
  const double sweep_factor = std::exp(-1.0 / (sweep_seconds * kRate));
  const double decay_factor = std::exp(-1.0 / (decay * kRate));
  double sweep = 1.0;
  double envelope = amplitude;
  double phase = 0.0;
  for (float& sample : out) {
    sample += static_cast<float>(envelope) * FastSin(static_cast<float>(phase));
    phase += (end_hz + (start_hz - end_hz) * sweep) / kRate;
    // FastSin holds only for phases in [0, 1). Summing the phase step by step also keeps the wave
    // continuous while its pitch moves.
    phase -= std::floor(phase);
    sweep *= sweep_factor;
    envelope *= decay_factor;
  }
}

// Noise through a one-pole high-pass at `highpass_hz` and a one-pole low-pass at `lowpass_hz`.
void AddNoise(std::vector<float>& out, std::uint32_t seed, double highpass_hz, double lowpass_hz,
              double decay, double amplitude) {
  Noise noise(seed);
  const double hp = std::exp(-kTwoPi * highpass_hz / kRate);
  const double lp = 1.0 - std::exp(-kTwoPi * lowpass_hz / kRate);
  const double decay_factor = std::exp(-1.0 / (decay * kRate));
  double envelope = amplitude;
  double low = 0.0;
  double previous_in = 0.0;
  double high = 0.0;
  for (float& sample : out) {
    const double in = noise.Next();
    // The high-pass works on the change of the input and feeds the low-pass below; the envelope
    // comes last, so the filters do not smear the decay.
    high = hp * (high + in - previous_in);
    previous_in = in;
    low += lp * (high - low);
    sample += static_cast<float>(envelope * low);
    envelope *= decay_factor;
  }
}

// At 2.5 decay times about 8 % of the sweep is left, which the tail in Shape takes to zero.
// Amplitudes here set only the balance of the layers, as Normalize rescales the sum.
std::vector<float> Kick(const DrumKit& kit) {
  std::vector<float> out = Silence(kit.kick_decay * 2.5);
  AddSweep(out, kit.kick_punch_hz, kit.kick_hz, 0.035, kit.kick_decay, 1.0);
  AddNoise(out, 11, 1500.0, 6000.0, 0.004, 0.35);  // the beater's click
  Shape(out, 0.0008);
  return out;
}

std::vector<float> Snare(const DrumKit& kit) {
  std::vector<float> out = Silence(kit.snare_decay * 2.5);
  AddSweep(out, kit.snare_hz * 1.5, kit.snare_hz, 0.02, 0.06, 0.55);
  AddNoise(out, 23, 900.0, 9000.0, kit.snare_decay, 0.9);
  Shape(out, 0.0008);
  return out;
}

// Serves both hats; the caller passes different seeds so that they do not share one noise
// sequence.
std::vector<float> Hat(double decay, std::uint32_t seed) {
  std::vector<float> out = Silence(decay * 3.0);
  AddNoise(out, seed, 7000.0, 16000.0, decay, 1.3);
  Shape(out, 0.0005);
  return out;
}

std::vector<float> Clap(const DrumKit& kit) {
  std::vector<float> out = Silence(kit.clap_decay * 2.5 + 0.03);
  // Shorter than out by the 0.03 s that the three flams take up.
  std::vector<float> body = Silence(kit.clap_decay * 2.5);
  AddNoise(body, 37, 800.0, 5000.0, kit.clap_decay, 0.9);
  // Three quick flams before the body, as several hands never clap at once.
  for (int flam = 0; flam < 3; ++flam) {
    const auto offset = static_cast<std::size_t>(flam * 0.01 * kRate);
    // Each flam replays the first 10 ms of the body, 480 samples, under a linear fade. The body
    // must be at least that long, so clap_decay may not go below 0.004.
    for (std::size_t i = 0; i < static_cast<std::size_t>(0.01 * kRate); ++i) {
      const double fade = 1.0 - static_cast<double>(i) / (0.01 * kRate);
      out[offset + i] += static_cast<float>(0.8 * fade * body[i]);
    }
  }
  const auto body_start = static_cast<std::size_t>(0.03 * kRate);
  // The two lengths are truncated separately and may differ by a sample, hence the second bound.
  for (std::size_t i = 0; i < body.size() && body_start + i < out.size(); ++i)
    out[body_start + i] += body[i];
  Shape(out, 0.0005);
  return out;
}

std::vector<float> Block(const DrumKit& kit) {
  std::vector<float> out = Silence(0.12);
  AddSweep(out, kit.block_hz * 1.04, kit.block_hz, 0.005, 0.03, 0.9);
  // A weaker partial at 2.7 times the pitch, not a whole multiple, that dies sooner than the main
  // tone.
  AddSweep(out, kit.block_hz * 2.76, kit.block_hz * 2.7, 0.005, 0.012, 0.3);
  Shape(out, 0.0005);
  return out;
}

std::vector<float> Tom(const DrumKit& kit) {
  std::vector<float> out = Silence(0.5);
  AddSweep(out, kit.tom_hz * 1.6, kit.tom_hz, 0.05, 0.18, 0.9);
  AddNoise(out, 41, 300.0, 3000.0, 0.03, 0.2);
  Shape(out, 0.0008);
  return out;
}

void Normalize(std::vector<float>& samples, float peak) {
  float largest = 0.0f;
  for (float s : samples)
    largest = std::max(largest, std::fabs(s));
  // An all-zero buffer stays as it is instead of being divided by zero.
  if (largest > 0.0f) {
    for (float& s : samples)
      s *= peak / largest;
  }
}

}  // namespace

DrumSounds::DrumSounds(const DrumKit& kit) {
  // Each Drum before kCount needs a call below; one left out would make Sound return an empty
  // span.
  auto set = [&](Drum drum, std::vector<float> samples, float peak) {
    Normalize(samples, peak * kit.level);
    sounds_[static_cast<std::size_t>(drum)] = std::move(samples);
  };
  set(Drum::kKick, Kick(kit), 1.0f);
  set(Drum::kSnare, Snare(kit), 0.7f);
  set(Drum::kClosedHat, Hat(kit.hat_decay, 53), 0.28f);
  set(Drum::kOpenHat, Hat(kit.open_hat_decay, 59), 0.25f);
  set(Drum::kClap, Clap(kit), 0.6f);
  set(Drum::kBlock, Block(kit), 0.5f);
  set(Drum::kTom, Tom(kit), 0.7f);
}

}  // namespace starbore::music
