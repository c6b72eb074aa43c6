/*
 * Checks the generated game sounds by decoding each clip to float samples and measuring them. One
 * test starts two overlapping FinishGameMusic calls. The others share a fixture that finishes the
 * tracks once for the suite, then compare names, lengths, loop seams, peaks and repeatability
 * against the shared GameAudio list.
 */
#include "language_sound/music/game_audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <thread>

namespace starbore::music {
namespace {

constexpr std::size_t kRate = 48000;

// Splits the clips into looping tracks and effects: names listed here get the loop and length
// checks, the rest must be short and silent at both ends.
const std::set<std::string> kMusic = {"MenuMusic", "RunMusic0",   "RunMusic1",
                                      "RunMusic2", "ComixMusic0", "ComixMusic1"};

float LargestStep(std::span<const float> samples) {
  float largest = 0.0f;
  for (std::size_t i = 1; i < samples.size(); ++i)
    largest = std::max(largest, std::fabs(samples[i] - samples[i - 1]));
  return largest;
}

// Sums in double so that minutes of small squares keep their precision. The span must not be
// empty, or the result is 0 / 0.
double Rms(std::span<const float> samples) {
  double energy = 0.0;
  for (float s : samples)
    energy += static_cast<double>(s) * s;
  return std::sqrt(energy / static_cast<double>(samples.size()));
}

// The process's clips with every track made.
class GameAudioTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { FinishGameMusic(4); }
};

TEST(GameAudio, TracksHaveTheirLengthAtOnceAndOverlappingCallersFillEachOnce) {
  for (const auto& clip : GameAudio())
    EXPECT_GT(clip->frames(), 0u) << clip->name();
  // The other thread may still be at work when the call below returns, so that call has to wait
  // for tracks the other one took. The jthread joins when the test ends.
  std::jthread other([] { FinishGameMusic(2); });
  FinishGameMusic(1);
  for (const auto& clip : GameAudio())
    EXPECT_TRUE(clip->filled()) << clip->name() << ": made by the time either call returns";
}

TEST_F(GameAudioTest, EveryClipTheScenesNameIsThere) {
  std::set<std::string> names;
  for (const auto& clip : GameAudio())
    names.insert(clip->name());
  const std::set<std::string> expected = {"MenuMusic",   "RunMusic0",   "RunMusic1", "RunMusic2",
                                          "ComixMusic0", "ComixMusic1", "Click",     "Pickup",
                                          "Capsule",     "Checkpoint",  "Hit",       "WallHit",
                                          "Lose",        "Reward",      "Burst"};
  EXPECT_EQ(names, expected);
  // The set drops duplicates, so a repeated name shows as a longer clip list.
  EXPECT_EQ(GameAudio().size(), expected.size()) << "a name is used twice";
}

TEST_F(GameAudioTest, TracksRunOneToTwoMinutesAndLoopWithoutAClick) {
  for (const auto& clip : GameAudio()) {
    if (!kMusic.contains(clip->name()))
      continue;
    SCOPED_TRACE(clip->name());
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_GE(clip->seconds(), 60.0);
    EXPECT_LE(clip->seconds(), 120.0);
    // The vector is named because the span below only points into it.
    const std::vector<float> decoded = clip->DecodeSamples();
    const std::span<const float> samples = decoded;
    // The step across the loop point is no bigger than the music's own steps around it.
    const std::size_t window = kRate / 50;
    // The window is 48000 / 50 = 960 samples, 20 ms at either end of the track.
    const float around =
        std::max(LargestStep(samples.first(window)), LargestStep(samples.last(window)));
    EXPECT_LE(std::fabs(samples.front() - samples.back()), around);
    // The first and last seconds are as loud as the piece: nothing fades out or in at the seam.
    const double whole = Rms(samples);
    EXPECT_GT(Rms(samples.first(kRate)), 0.3 * whole);
    EXPECT_GT(Rms(samples.last(kRate)), 0.3 * whole);
    EXPECT_GT(whole, 0.05);
    EXPECT_LT(whole, 0.2);
  }
}

TEST_F(GameAudioTest, NothingClipsAndEffectsStartAndEndInSilence) {
  for (const auto& clip : GameAudio()) {
    SCOPED_TRACE(clip->name());
    const auto samples = clip->DecodeSamples();
    ASSERT_FALSE(samples.empty());
    const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
    // The peak is the larger distance from zero: a low of -0.8 and a high of 0.5 give 0.8.
    EXPECT_LT(std::max(-*low, *high), 0.95f);
    EXPECT_GT(std::max(-*low, *high), 0.2f) << "audible";
    if (kMusic.contains(clip->name()))
      continue;
    EXPECT_LE(clip->seconds(), 3.0);
    EXPECT_LT(std::fabs(samples.front()), 1e-3f);
    EXPECT_LT(std::fabs(samples.back()), 1e-3f);
  }
}

TEST_F(GameAudioTest, EveryGenerationGivesTheSameSamples) {
  const auto fresh = MakeGameAudio();
  const auto& shared = GameAudio();
  ASSERT_EQ(fresh.size(), shared.size());
  for (std::size_t i = 0; i < fresh.size(); ++i) {
    SCOPED_TRACE(fresh[i]->name());
    EXPECT_EQ(fresh[i]->name(), shared[i]->name());
    // Exact equality, without tolerance: generation has to be deterministic down to the last bit.
    EXPECT_TRUE(std::ranges::equal(fresh[i]->DecodeSamples(), shared[i]->DecodeSamples()));
  }
  EXPECT_EQ(&GameAudio(), &shared) << "made once";
}

}  // namespace
}  // namespace starbore::music
