#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace engine {
namespace {

TEST(AudioClip, LengthCountsFramesNotSamples) {
  const auto stereo = AudioClip::Create("stereo", 2, std::vector<float>(2 * 72000, 0.0f));
  EXPECT_EQ(stereo->name(), "stereo");
  EXPECT_EQ(stereo->channels(), 2);
  EXPECT_EQ(stereo->frames(), 72000u);
  EXPECT_DOUBLE_EQ(stereo->seconds(), 1.5);

  const auto mono = AudioClip::Create("mono", 1, std::vector<float>(12000, 0.0f));
  EXPECT_EQ(mono->frames(), 12000u);
  EXPECT_DOUBLE_EQ(mono->seconds(), 0.25);
}

TEST(AudioClip, KeepsSamplesInterleaved) {
  const auto clip = AudioClip::Create("lr", 2, {0.5f, -0.5f, 0.25f, -0.25f});
  ASSERT_EQ(clip->samples().size(), 4u);
  EXPECT_EQ(clip->samples()[1], -0.5f);
  EXPECT_EQ(clip->samples()[2], 0.25f);
}

TEST(AudioClip, RejectsMalformedData) {
  struct Case {
    const char* what;
    int channels;
    std::vector<float> samples;
  };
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

}  // namespace
}  // namespace engine
