/*
 * Checks how AudioClip stores sound and the stages a clip can pass through. Create takes its
 * samples at once, while CreateUnfilled fixes channels and length first and waits for one Fill.
 * DropSamples returns a clip to that waiting state with its length intact.
 */
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <thread>
#include <vector>

namespace engine {
namespace {

TEST(AudioClip, LengthCountsFramesNotSamples) {
  // 144,000 samples over two channels are 72,000 frames, which last 1.5 seconds at 48,000 frames a
  // second.
  const auto stereo = AudioClip::Create("stereo", 2, std::vector<float>(2 * 72000, 0.0f));
  EXPECT_EQ(stereo->name(), "stereo");
  EXPECT_EQ(stereo->channels(), 2);
  EXPECT_EQ(stereo->frames(), 72000u);
  EXPECT_DOUBLE_EQ(stereo->seconds(), 1.5);

  const auto mono = AudioClip::Create("mono", 1, std::vector<float>(12000, 0.0f));
  EXPECT_EQ(mono->frames(), 12000u);
  EXPECT_DOUBLE_EQ(mono->seconds(), 0.25);
}

TEST(AudioClip, StoresInterleavedSixteenBitSamplesClippedToFullScale) {
  const std::vector<float> lr = {0.5f, -0.5f, 1.0f, -1.0f, 3.0f, -7.0f, 1e-6f, -1e-6f};
  const auto clip = AudioClip::Create("lr", 2, lr);
  // A sample is scaled by 32768: 0.5 gives 16384. Full scale 1.0 would give 32768, one more than
  // 16 bits hold, so it becomes 32767, while -1.0 fits exactly. 1e-6 scales to about 0.03 and
  // rounds to 0.
  const std::vector<std::int16_t> expected = {16384, -16384, 32767, -32768, 32767, -32768, 0, 0};
  // The sizes must match before std::equal runs, since it reads as many stored samples as there
  // are expected ones.
  ASSERT_EQ(clip->samples().size(), expected.size());
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), clip->samples().begin()));
  const std::vector<float> decoded = clip->DecodeSamples();
  EXPECT_EQ(decoded[0], 0.5f) << "binary fractions are exact";
  EXPECT_EQ(decoded[1], -0.5f);
  EXPECT_NEAR(decoded[2], 1.0f, 1.0f / AudioClip::kFullScale);
}

TEST(AudioClip, RejectsMalformedData) {
  struct Case {
    const char* what;
    int channels;
    std::vector<float> samples;
  };
  // The non-finite values come last in their lists, so a check of the first sample alone would
  // miss them.
  const Case cases[] = {
      {"no channels", 0, {0.0f}},
      {"three channels", 3, {0.0f, 0.0f, 0.0f}},
      {"half a stereo frame", 2, {0.0f, 0.0f, 0.0f}},
      {"NaN sample", 1, {0.0f, std::numeric_limits<float>::quiet_NaN()}},
      {"infinite sample", 2, {0.0f, std::numeric_limits<float>::infinity()}},
  };
  for (const Case& c : cases) {
    EXPECT_THROW(AudioClip("bad", c.channels, c.samples), std::invalid_argument) << c.what;
  }
}

TEST(AudioClip, AnUnfilledClipHasItsLengthAndNoSamplesUntilFilledOnce) {
  const auto clip = AudioClip::CreateUnfilled("later", 2, 3);
  EXPECT_EQ(clip->frames(), 3u);
  EXPECT_FALSE(clip->filled());
  EXPECT_TRUE(clip->samples().empty());
  EXPECT_TRUE(clip->DecodeSamples().empty());

  // Two channels of three frames need exactly six samples. A refusal must not use up the one
  // permitted Fill.
  EXPECT_THROW(clip->Fill(std::vector<float>(5, 0.0f)), std::invalid_argument) << "short";
  EXPECT_THROW(clip->Fill(std::vector<float>(6, NAN)), std::invalid_argument) << "not finite";
  EXPECT_FALSE(clip->filled()) << "a refused fill leaves the clip waiting";

  // Samples may arrive from another thread. The join orders that write before the reads below.
  std::thread filler([&clip] { clip->Fill(std::vector<float>(6, 0.25f)); });
  filler.join();
  ASSERT_TRUE(clip->filled());
  EXPECT_EQ(clip->samples().size(), 6u);
  EXPECT_EQ(clip->samples()[5], 8192);
  EXPECT_THROW(clip->Fill(std::vector<float>(6, 0.0f)), std::logic_error) << "filled once";

  EXPECT_THROW(AudioClip::CreateUnfilled("bad", 3, 1), std::invalid_argument);
  EXPECT_THROW(AudioClip::CreateUnfilled("long", 1, AudioClip::kMaxFrames + 1),
               std::invalid_argument);
}

TEST(AudioClip, DroppedSamplesLeaveTheLengthAndCanBeFilledAgain) {
  const auto clip = AudioClip::CreateUnfilled("again", 2, 3);
  clip->Fill(std::vector<float>(6, 0.5f));
  // Dropping makes a new Fill legal. The second value differs from the first, so stale samples
  // would show, and after the refill a further Fill is refused again.
  clip->DropSamples();
  EXPECT_FALSE(clip->filled());
  EXPECT_TRUE(clip->samples().empty());
  EXPECT_EQ(clip->frames(), 3u);

  std::thread filler([&clip] { clip->Fill(std::vector<float>(6, -0.25f)); });
  filler.join();
  ASSERT_TRUE(clip->filled());
  EXPECT_EQ(clip->samples().size(), 6u);
  EXPECT_EQ(clip->samples()[5], -8192) << "the new samples, not the old";
  EXPECT_THROW(clip->Fill(std::vector<float>(6, 0.0f)), std::logic_error);
}

}  // namespace
}  // namespace engine
