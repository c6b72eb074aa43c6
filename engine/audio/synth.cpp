/*
 * Each Make function sizes a float buffer from its duration, computes it sample by sample and
 * moves it into a one-channel AudioClip. AddBell mixes into an existing buffer and FadeEdges
 * scales one in place, so fading has to come after every note is added. Nothing is kept between
 * calls, but the thud's phase and the noise generator's state carry over from one sample to the
 * next, so those loops must run in order.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {

namespace {

constexpr double kRate = AudioClip::kSampleRateHz;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

std::size_t FramesFor(double seconds) {
  // Zero, negative and NaN durations give no frames; others round to the nearest, so 0.005 s at 48
  // kHz is 240.
  return seconds > 0.0 ? static_cast<std::size_t>(std::llround(seconds * kRate)) : 0;
}

// Linear fades over the first and last `seconds` so an effect neither starts nor ends on a step.
void FadeEdges(std::vector<float>& samples, double seconds) {
  // Capped at half the length so the two fades never overlap on a short clip. An empty clip gives
  // 0, which also skips the division below.
  const std::size_t fade = std::min(FramesFor(seconds), samples.size() / 2);
  for (std::size_t i = 0; i < fade; ++i) {
    const float level = static_cast<float>(i) / static_cast<float>(fade);
    samples[i] *= level;
    samples[samples.size() - 1 - i] *= level;
  }
}

// A decaying sine note added into `samples` from `start_seconds`.
void AddBell(std::vector<float>& samples, double start_seconds, double frequency_hz,
             float amplitude, double decay_seconds) {
  // A start past the end of the buffer is clamped to it and adds nothing.
  const std::size_t start = std::min(FramesFor(start_seconds), samples.size());
  for (std::size_t i = start; i < samples.size(); ++i) {
    const double t = static_cast<double>(i - start) / kRate;
    const double partials =
        std::sin(kTwoPi * frequency_hz * t) + 0.3 * std::sin(kTwoPi * 2.0 * frequency_hz * t);
    // Adds rather than assigns, so notes can overlap. The octave partial comes on top of the
    // fundamental, so the peak can go somewhat above `amplitude`.
    samples[i] += static_cast<float>(amplitude * std::exp(-t / decay_seconds) * partials);
  }
}

}  // namespace

std::shared_ptr<const AudioClip> MakeTone(std::string name, double seconds, double frequency_hz,
                                          float amplitude) {
  std::vector<float> samples(FramesFor(seconds));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // Reducing the phase to one cycle keeps std::sin accurate in long tones.
    const double t = static_cast<double>(i) / kRate;
    samples[i] =
        static_cast<float>(amplitude * std::sin(kTwoPi * std::fmod(frequency_hz * t, 1.0)));
  }
  return AudioClip::Create(std::move(name), 1, std::move(samples));
}

std::shared_ptr<const AudioClip> MakeClick(std::string name) {
  constexpr double kFrequencyHz = 2500.0;
  constexpr double kDecaySeconds = 0.0008;
  std::vector<float> samples(FramesFor(0.005));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // Needs no fade: the sine starts at 0, and after 5 ms the envelope is down to exp(-6.25),
    // about 0.002.
    samples[i] = static_cast<float>(0.8 * std::exp(-t / kDecaySeconds) *
                                    std::sin(kTwoPi * kFrequencyHz * t));
  }
  return AudioClip::Create(std::move(name), 1, std::move(samples));
}

std::shared_ptr<const AudioClip> MakePickupChime(std::string name) {
  std::vector<float> samples(FramesFor(0.4));
  AddBell(samples, 0.0, 1318.5, 0.3f, 0.09);   // E6
  // Starts while the first note still rings at about 46 percent, exp(-0.07 / 0.09), and is itself
  // near 5 percent when the buffer ends, which is why the fade follows.
  AddBell(samples, 0.07, 1975.5, 0.3f, 0.11);  // B6
  FadeEdges(samples, 0.002);
  return AudioClip::Create(std::move(name), 1, std::move(samples));
}

std::shared_ptr<const AudioClip> MakeThud(std::string name) {
  constexpr double kSeconds = 0.3;
  constexpr double kStartHz = 110.0;
  constexpr double kEndHz = 40.0;
  std::vector<float> samples(FramesFor(kSeconds));
  double phase = 0.0;  // in cycles
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    samples[i] = static_cast<float>(0.9 * std::exp(-t / 0.07) * std::sin(kTwoPi * phase));
    // The pitch glides by equal ratios, passing about 66 Hz at 0.15 s, halfway between 110 and 40.
    // Phase is summed from the current frequency because multiplying a changing frequency by t
    // would give the wrong pitch.
    phase += kStartHz * std::pow(kEndHz / kStartHz, t / kSeconds) / kRate;
    // Dropping whole cycles leaves the sine unchanged and keeps the phase small.
    phase -= std::floor(phase);
  }
  FadeEdges(samples, 0.003);
  return AudioClip::Create(std::move(name), 1, std::move(samples));
}

std::shared_ptr<const AudioClip> MakeNoiseBurst(std::string name, double seconds, float amplitude,
                                                std::uint32_t seed) {
  std::vector<float> samples(FramesFor(seconds));
  // xorshift32: tiny, and the same sequence on every platform, unlike std distributions.
  std::uint32_t state = seed != 0 ? seed : 1;
  const std::size_t attack = std::min(FramesFor(0.005), samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // Zero would stay zero through these shifts, so seed 0 is replaced by 1 and both give the same
    // noise.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Reading the bits as signed and dividing by 2^31 gives a value from -1 up to, but not
    // including, 1.
    const double noise = static_cast<double>(static_cast<std::int32_t>(state)) / 2147483648.0;
    const double remaining = 1.0 - static_cast<double>(i) / static_cast<double>(samples.size());
    double envelope = remaining * remaining;
    // With an attack of 0 frames this is never true, so the division cannot be by zero.
    if (i < attack)
      envelope *= static_cast<double>(i) / static_cast<double>(attack);
    samples[i] = static_cast<float>(amplitude * envelope * noise);
  }
  return AudioClip::Create(std::move(name), 1, std::move(samples));
}

}  // namespace engine
