/*
 * Checks generated sound effects by measuring their decoded samples instead of comparing them with
 * stored audio. Peak and RMS measure level, and zero crossings stand in for pitch. Further tests
 * cover repeatability, noise seeds and lengths of zero or less.
 */
#include "engine/audio/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>

namespace engine {
namespace {

// Counts sign changes between neighbours, with exact zero treated as positive: -0.1, 0, 0.1 counts
// once and 0.1, 0, 0.1 not at all. A sine gives two per cycle.
std::size_t ZeroCrossings(std::span<const float> samples) {
  std::size_t crossings = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    if ((samples[i - 1] < 0.0f) != (samples[i] < 0.0f))
      ++crossings;
  }
  return crossings;
}

float Peak(std::span<const float> samples) {
  float peak = 0.0f;
  for (float sample : samples)
    peak = std::max(peak, std::fabs(sample));
  return peak;
}

// Sums in double to limit rounding over long clips. The span must not be empty, as the mean would
// then be 0 / 0.
double Rms(std::span<const float> samples) {
  double sum = 0.0;
  for (float sample : samples)
    sum += static_cast<double>(sample) * sample;
  return std::sqrt(sum / static_cast<double>(samples.size()));
}

TEST(Synth, ToneHasTheRequestedLengthPitchAndLevel) {
  struct Case {
    double seconds, frequency_hz;
    float amplitude;
  };
  for (const Case& c : {Case{0.5, 440.0, 0.25f}, Case{1.0, 1000.0, 0.8f}, Case{0.1, 50.0, 1.0f},
                        Case{2.0, 6000.0, 0.5f}}) {
    SCOPED_TRACE(testing::Message() << c.frequency_hz << " Hz for " << c.seconds << " s");
    const auto tone = MakeTone("tone", c.seconds, c.frequency_hz, c.amplitude);
    EXPECT_EQ(tone->name(), "tone");
    EXPECT_EQ(tone->channels(), 1);
    EXPECT_DOUBLE_EQ(tone->seconds(), c.seconds);
    EXPECT_NEAR(Peak(tone->DecodeSamples()), c.amplitude, c.amplitude * 1e-3);
    // A sine's RMS is its peak divided by the square root of 2, so amplitude 0.25 should give
    // about 0.177. Peak alone would not tell a sine from another wave of the same height.
    EXPECT_NEAR(Rms(tone->DecodeSamples()), c.amplitude / std::sqrt(2.0), c.amplitude * 1e-3);
    const double cycles = c.seconds * c.frequency_hz;
    // 440 Hz for 0.5 s is 220 cycles and so 440 crossings; the tolerance of one allows for a
    // crossing that falls on either end of the clip.
    EXPECT_NEAR(static_cast<double>(ZeroCrossings(tone->DecodeSamples())), 2.0 * cycles, 1.0);
    EXPECT_EQ(tone->DecodeSamples()[0], 0.0f) << "starts at phase 0";
  }
}

TEST(Synth, EffectsSoundLikeTheirPurposeAndStartAndEndQuietly) {
  struct Case {
    const char* what;
    std::shared_ptr<const AudioClip> clip;
    double seconds;
    double min_crossings_per_second, max_crossings_per_second;  // twice the main frequency
  };
  // The bounds are crossings per second, so the click's 4000 to 6000 means 2000 to 3000 Hz, or 20
  // to 30 crossings in its 5 ms.
  const Case cases[] = {
      {"click", MakeClick("click"), 0.005, 4000.0, 6000.0},
      {"chime", MakePickupChime("chime"), 0.4, 2400.0, 4500.0},
      {"thud", MakeThud("thud"), 0.3, 60.0, 250.0},
      {"noise", MakeNoiseBurst("noise", 0.25, 0.5f), 0.25, 15000.0, 33000.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<float> samples = c.clip->DecodeSamples();
    ASSERT_EQ(c.clip->channels(), 1);
    EXPECT_EQ(c.clip->name(), c.what);
    EXPECT_DOUBLE_EQ(c.clip->seconds(), c.seconds);
    EXPECT_GT(Peak(samples), 0.2f);
    EXPECT_LE(Peak(samples), 1.0f);
    // A clip that begins or ends far from zero makes an audible click when playback starts or
    // stops.
    EXPECT_LT(std::fabs(samples.front()), 0.01f);
    EXPECT_LT(std::fabs(samples.back()), 0.01f);
    const double rate = static_cast<double>(ZeroCrossings(samples)) / c.seconds;
    EXPECT_GE(rate, c.min_crossings_per_second);
    EXPECT_LE(rate, c.max_crossings_per_second);
  }
}

TEST(Synth, GeneratorsAreRepeatableAndNoiseFollowsItsSeed) {
  // Compares samples alone, so the differing clip names play no part.
  const auto samples = [](const std::shared_ptr<const AudioClip>& clip) {
    return clip->DecodeSamples();
  };
  EXPECT_EQ(samples(MakePickupChime("a")), samples(MakePickupChime("b")));
  EXPECT_EQ(samples(MakeThud("a")), samples(MakeThud("b")));
  EXPECT_EQ(samples(MakeNoiseBurst("a", 0.1, 0.5f, 7)), samples(MakeNoiseBurst("b", 0.1, 0.5f, 7)));
  EXPECT_NE(samples(MakeNoiseBurst("a", 0.1, 0.5f, 7)), samples(MakeNoiseBurst("b", 0.1, 0.5f, 8)));
  // Some generators, xorshift for one, stay at zero forever when seeded with zero, which would
  // turn the noise into silence.
  EXPECT_GT(Peak(MakeNoiseBurst("zero seed", 0.1, 0.5f, 0)->DecodeSamples()), 0.1f);
}

// A negative length must not reach an unsigned frame count, where it could become a huge size.
TEST(Synth, NonPositiveLengthsGiveEmptyClips) {
  EXPECT_EQ(MakeTone("none", 0.0, 440.0, 0.5f)->frames(), 0u);
  EXPECT_EQ(MakeNoiseBurst("none", -1.0, 0.5f)->frames(), 0u);
}

}  // namespace
}  // namespace engine
