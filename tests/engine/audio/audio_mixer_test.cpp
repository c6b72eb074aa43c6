/*
 * Tests the group tree and the decibel parameters of AudioMixer without rendering any sound. A
 * description lists groups with a parent and named parameters, each parameter being one gain
 * stage. SetFloat and GetFloat reach a stage by name, and ChainGain multiplies the stages from a
 * group up to the root. GameMixer supplies the tree that most of the tests share.
 */
#include "engine/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace engine {
namespace {

// Each entry gives the name, the parent and the parameters; an empty parent marks the root. Sounds
// has two parameters, so its chain has one stage more than that of Music.
AudioMixerDesc GameMixer() {
  return AudioMixerDesc{{
      {"Master", "", {"MasterVolume"}},
      {"Music", "Master", {"MusicVolume"}},
      {"Sounds", "Master", {"SoundsVolume", "VolumeSounds"}},
  }};
}

TEST(AudioMixer, GroupsAreFoundByNameInDescriptionOrder) {
  const AudioMixer mixer(GameMixer());
  ASSERT_EQ(mixer.group_count(), 3u);
  const char* names[] = {"Master", "Music", "Sounds"};
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::optional<AudioGroupId> id = mixer.FindGroup(names[i]);
    ASSERT_TRUE(id) << names[i];
    EXPECT_EQ(id->index, i);
    EXPECT_EQ(mixer.GroupName(*id), names[i]);
  }
  // Lookup is case-sensitive, and the empty string that stands for "no parent" is not itself a
  // group.
  EXPECT_FALSE(mixer.FindGroup("music"));
  EXPECT_FALSE(mixer.FindGroup(""));
}

TEST(AudioMixer, RejectsBrokenDescriptions) {
  struct Case {
    const char* what;
    AudioMixerDesc desc;
  };
  // A parent has to be listed before its child, which also rules out cycles: walking up always
  // reaches an earlier entry. Parameter names must be unique across the whole mixer because
  // SetFloat is given no group to tell them apart.
  const Case cases[] = {
      {"no groups", {}},
      {"unnamed group", {{{"", "", {}}}}},
      {"group twice", {{{"Master", "", {}}, {"Master", "", {}}}}},
      {"unknown parent", {{{"Master", "", {}}, {"Music", "Bus", {}}}}},
      {"parent listed after its child", {{{"Music", "Master", {}}, {"Master", "", {}}}}},
      {"own parent", {{{"Master", "Master", {}}}}},
      {"unnamed parameter", {{{"Master", "", {""}}}}},
      {"parameter twice in a group", {{{"Master", "", {"Volume", "Volume"}}}}},
      {"parameter in two groups", {{{"Master", "", {"Volume"}}, {"Music", "Master", {"Volume"}}}}},
  };
  for (const Case& c : cases) {
    EXPECT_THROW(AudioMixer{c.desc}, std::invalid_argument) << c.what;
  }
}

TEST(AudioMixer, ParametersDefaultToZeroDbAndRoundTrip) {
  AudioMixer mixer(GameMixer());
  for (const char* name : {"MasterVolume", "MusicVolume", "SoundsVolume", "VolumeSounds"}) {
    // Starting from 1 shows that GetFloat really writes the 0 and does not just return true.
    float db = 1.0f;
    ASSERT_TRUE(mixer.GetFloat(name, &db)) << name;
    EXPECT_EQ(db, 0.0f) << name;
  }
  ASSERT_TRUE(mixer.SetFloat("VolumeSounds", -12.5f));
  float db = 0.0f;
  ASSERT_TRUE(mixer.GetFloat("VolumeSounds", &db));
  EXPECT_EQ(db, -12.5f);
  ASSERT_TRUE(mixer.GetFloat("SoundsVolume", &db));
  EXPECT_EQ(db, 0.0f) << "the two stages of Sounds are independent";
}

TEST(AudioMixer, UnknownParameterNamesAreRejected) {
  AudioMixer mixer(GameMixer());
  // "Master" is a group and not a parameter; the other names miss by case, a trailing space or a
  // missing prefix.
  for (const char* name : {"", "Master", "mastervolume", "MasterVolume ", "Volume"}) {
    EXPECT_FALSE(mixer.SetFloat(name, -6.0f)) << '"' << name << '"';
    float db = 123.0f;
    EXPECT_FALSE(mixer.GetFloat(name, &db)) << '"' << name << '"';
    EXPECT_EQ(db, 123.0f) << "a failed read leaves the output alone";
  }
  for (const AudioMixer::ParamInfo& param : mixer.Params())
    EXPECT_EQ(param.db, 0.0f);
}

TEST(AudioMixer, ValuesAreClampedAndNanRejected) {
  AudioMixer mixer(GameMixer());
  float db = 0.0f;
  // Out-of-range values are accepted and clamped, so SetFloat still returns true. NaN has no
  // nearest limit, so it is refused and the earlier value stays.
  EXPECT_TRUE(mixer.SetFloat("MusicVolume", -200.0f));
  mixer.GetFloat("MusicVolume", &db);
  EXPECT_EQ(db, AudioMixer::kSilenceDb);
  EXPECT_TRUE(mixer.SetFloat("MusicVolume", 500.0f));
  mixer.GetFloat("MusicVolume", &db);
  EXPECT_EQ(db, AudioMixer::kMaxDb);
  EXPECT_FALSE(mixer.SetFloat("MusicVolume", std::numeric_limits<float>::quiet_NaN()));
  mixer.GetFloat("MusicVolume", &db);
  EXPECT_EQ(db, AudioMixer::kMaxDb);
}

TEST(AudioMixer, ChainGainMultipliesStagesUpToTheRoot) {
  struct Case {
    float master_db, music_db, sounds_db, volume_sounds_db;
    float music_gain, sounds_gain;
  };
  // Gain is 10^(dB/20), so -6.0206 dB halves and -20 dB gives 0.1; two such stages on Sounds give
  // 0.01. In the fourth row Master doubles and each branch halves once, which comes back to 1. At
  // -80 dB the gain is exactly 0, while -79.9 dB still gives 1.0116e-4.
  const Case cases[] = {
      {0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f},
      {-6.0206f, 0.0f, 0.0f, 0.0f, 0.5f, 0.5f},
      {0.0f, -20.0f, -20.0f, -20.0f, 0.1f, 0.01f},
      {6.0206f, -6.0206f, 0.0f, -6.0206f, 1.0f, 1.0f},
      {0.0f, -80.0f, -79.9f, 0.0f, 0.0f, 1.0116e-4f},
      {-80.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
      {0.0f, -120.0f, 0.0f, -80.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    AudioMixer mixer(GameMixer());
    mixer.SetFloat("MasterVolume", c.master_db);
    mixer.SetFloat("MusicVolume", c.music_db);
    mixer.SetFloat("SoundsVolume", c.sounds_db);
    mixer.SetFloat("VolumeSounds", c.volume_sounds_db);
    const float music = mixer.ChainGain(*mixer.FindGroup("Music"));
    const float sounds = mixer.ChainGain(*mixer.FindGroup("Sounds"));
    SCOPED_TRACE(testing::Message() << c.master_db << " / " << c.music_db << " / " << c.sounds_db
                                    << " / " << c.volume_sounds_db << " dB");
    if (c.music_gain == 0.0f) {
      EXPECT_EQ(music, 0.0f) << "silence must be exact";
    } else {
      // The tolerance scales with the gain, so that a value near 1e-4 is checked as strictly as
      // one near 1.
      EXPECT_NEAR(music, c.music_gain, c.music_gain * 1e-4f);
    }
    if (c.sounds_gain == 0.0f) {
      EXPECT_EQ(sounds, 0.0f) << "silence must be exact";
    } else {
      EXPECT_NEAR(sounds, c.sounds_gain, c.sounds_gain * 1e-4f);
    }
  }
}

TEST(AudioMixer, ParamsListsEveryStageWithItsGroup) {
  AudioMixer mixer(GameMixer());
  mixer.SetFloat("VolumeSounds", -3.0f);
  const std::vector<AudioMixer::ParamInfo> params = mixer.Params();
  // There is one entry per parameter, not per group: one each for Master and Music, then two for
  // Sounds, in description order.
  ASSERT_EQ(params.size(), 4u);
  EXPECT_EQ(params[0].name, "MasterVolume");
  EXPECT_EQ(params[0].group, "Master");
  EXPECT_EQ(params[2].name, "SoundsVolume");
  EXPECT_EQ(params[3].name, "VolumeSounds");
  EXPECT_EQ(params[3].group, "Sounds");
  EXPECT_EQ(params[3].db, -3.0f);
}

}  // namespace
}  // namespace engine
