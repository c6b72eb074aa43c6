#include "language_sound/music/game_audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iomanip>
#include <map>
#include <set>
#include <string>
#include <thread>

#include "language_sound/music/game_scores.h"
#include "language_sound/music/score_renderer.h"

namespace starbore::music {
namespace {

constexpr std::size_t kRate = 48000;

const std::set<std::string> kMusic = {"MenuMusic", "RunMusic0",   "RunMusic1",
                                      "RunMusic2", "ComixMusic0", "ComixMusic1"};

float LargestStep(std::span<const float> samples) {
  float largest = 0.0f;
  for (std::size_t i = 1; i < samples.size(); ++i)
    largest = std::max(largest, std::fabs(samples[i] - samples[i - 1]));
  return largest;
}

double Rms(std::span<const float> samples) {
  double energy = 0.0;
  for (float s : samples)
    energy += static_cast<double>(s) * s;
  return std::sqrt(energy / static_cast<double>(samples.size()));
}

TEST(GameAudio, EveryClipTheScenesNameIsThere) {
  std::set<std::string> names;
  for (const auto& clip : GameAudio())
    names.insert(clip->name());
  const std::set<std::string> expected = {"MenuMusic",   "RunMusic0",   "RunMusic1", "RunMusic2",
                                          "ComixMusic0", "ComixMusic1", "Click",     "Pickup",
                                          "Capsule",     "Checkpoint",  "Hit",       "WallHit",
                                          "Lose",        "Reward",      "Burst"};
  EXPECT_EQ(names, expected);
  EXPECT_EQ(GameAudio().size(), expected.size()) << "a name is used twice";
}

// Each track is played through once here, so the checks of a whole track share one pass.
TEST(GameAudio, TracksRunOneToTwoMinutesLoopWithoutAClickAndStoreTheirLoudness) {
  std::map<std::string, Score> scores = {{"MenuMusic", MenuScore()}};
  for (int i = 0; i < kRunScores; ++i)
    scores.emplace("RunMusic" + std::to_string(i), RunScore(i));
  for (int i = 0; i < kComicScores; ++i)
    scores.emplace("ComixMusic" + std::to_string(i), ComicScore(i));
  for (const auto& clip : GameAudio()) {
    if (!kMusic.contains(clip->name()))
      continue;
    SCOPED_TRACE(clip->name());
    ASSERT_EQ(clip->channels(), 2);
    EXPECT_GE(clip->seconds(), 60.0);
    EXPECT_LE(clip->seconds(), 120.0);
    const std::vector<float> both = clip->DecodeSamples();
    std::vector<float> ears[2];
    for (std::size_t i = 0; i < both.size(); ++i)
      ears[i % 2].push_back(both[i]);
    for (const std::span<const float> samples : ears) {
      // The step across the loop point is no bigger than the music's own steps around it.
      const std::size_t window = kRate / 50;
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
    // The instruments stand apart: the ears hear different mixes, neither far louder.
    std::vector<float> side(ears[0].size());
    for (std::size_t i = 0; i < side.size(); ++i)
      side[i] = ears[0][i] - ears[1][i];
    EXPECT_GT(Rms(side), 0.05 * Rms(both)) << "a mono mix has no side";
    EXPECT_NEAR(Rms(ears[0]) / Rms(ears[1]), 1.0, 0.25);

    // Nothing clips. The gain stored with the score is the one this mix measures (what
    // MeasureScoreGain finds), so a changed score shows here what to store.
    float peak = 0.0f;
    for (float s : both)
      peak = std::max(peak, std::fabs(s));
    EXPECT_LT(peak, 0.95f);
    const Score& score = scores.at(clip->name());
    const double measured = score.mix_gain * std::min(score.loudness_rms / Rms(both),
                                                      static_cast<double>(score.peak_limit / peak));
    EXPECT_NEAR(score.mix_gain, measured, 1e-6 * measured)
        << "store " << std::setprecision(9) << measured;
  }
}

TEST(GameAudio, EffectsAreAudibleWithoutClippingAndStartAndEndInSilence) {
  for (const auto& clip : GameAudio()) {
    if (kMusic.contains(clip->name()))
      continue;
    SCOPED_TRACE(clip->name());
    const auto samples = clip->DecodeSamples();
    ASSERT_FALSE(samples.empty());
    const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
    EXPECT_LT(std::max(-*low, *high), 0.95f);
    EXPECT_GT(std::max(-*low, *high), 0.2f) << "audible";
    EXPECT_LE(clip->seconds(), 3.0);
    EXPECT_LT(std::fabs(samples.front()), 1e-3f);
    EXPECT_LT(std::fabs(samples.back()), 1e-3f);
  }
}

// `frames` frames of a streamed track from frame `from` on, round past its end if need be.
std::vector<float> Stretch(const engine::AudioClip& clip, std::size_t from, std::size_t frames) {
  const std::shared_ptr<engine::AudioStream> stream = clip.stream();
  engine::AudioStream::Reader* reader = stream ? stream->Acquire() : nullptr;
  if (!reader)
    return {};
  std::vector<float> samples(2 * frames);
  reader->Seek(from);
  reader->Read(samples.data(), frames);
  stream->Release(reader);
  return samples;
}

TEST(GameAudio, EveryGenerationGivesTheSameSamples) {
  OnDemandMusic on_demand(GameMusicTracks());
  for (const auto& clip : on_demand.clips())
    ASSERT_TRUE(on_demand.MakeAhead(clip->name()));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (!std::ranges::all_of(on_demand.clips(), [](const auto& clip) { return clip->filled(); })) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the worker never made them";
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }

  const auto fresh = MakeGameAudio();
  const auto& shared = GameAudio();
  const auto made_on_demand = GameAudioWithMusic(on_demand.clips());
  for (const auto* other : {&shared, &made_on_demand}) {
    ASSERT_EQ(fresh.size(), other->size());
    for (std::size_t i = 0; i < fresh.size(); ++i) {
      SCOPED_TRACE(fresh[i]->name());
      const engine::AudioClip& mine = *fresh[i];
      const engine::AudioClip& theirs = *(*other)[i];
      EXPECT_EQ(mine.name(), theirs.name());
      ASSERT_EQ(mine.frames(), theirs.frames());
      if (!kMusic.contains(mine.name())) {
        EXPECT_TRUE(std::ranges::equal(mine.DecodeSamples(), theirs.DecodeSamples()));
        continue;
      }
      // The music is made as it plays: its start, and its loop point from either side.
      for (const std::size_t from : {std::size_t{0}, mine.frames() - kRate / 4}) {
        const std::vector<float> stretch = Stretch(mine, from, kRate / 2);
        ASSERT_FALSE(stretch.empty()) << "a streamed track";
        EXPECT_EQ(stretch, Stretch(theirs, from, kRate / 2)) << "from " << from;
      }
    }
  }
  EXPECT_EQ(&GameAudio(), &shared) << "made once";
}

}  // namespace
}  // namespace starbore::music
