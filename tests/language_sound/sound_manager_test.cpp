/*
 * Runs the sound manager in a small game world and checks its pool of effect channels, its music
 * fades and the settings it reads. Make builds one manager with its channels and starts it; the
 * tests then call static functions and read static state such as _volume and LengthMusic, which
 * belong to no single instance. Stepping the world by frames or seconds is what moves the fades
 * and the countdown.
 */
#include "language_sound/sound_manager.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/synth.h"
#include "engine/prefs/preference_store.h"
#include "tests/support/game_world.h"

namespace starbore::testing {
namespace {

struct SoundManagerTest : ::testing::Test {
  // A manager with a music channel and `pool` effect channels, started.
  SoundManager& Make(int pool = 3) {
    engine::Object& o = game->CreateObject("SoundManager");
    manager = &o.AddComponent<SoundManager>();
    auto& music = game->CreateObject("Music", &o).AddComponent<engine::AudioChannel>();
    music.SetOutput("Music");
    music.SetVolume(0);  // as in the scene: the first track fades in from silence
    manager->AudioSourceMusic = &music;
    for (int i = 0; i < pool; ++i) {
      auto& c = game->CreateObject("Effect", &o).AddComponent<engine::AudioChannel>();
      c.SetOutput("Sounds");
      manager->AudioSourceSounds.push_back(&c);
    }
    manager->AllMusic = {track_a, track_b};
    // Volume change per second: a full fade takes 2 s each way, on which the waiting times in the
    // tests are based.
    manager->SpeedChangeVolume = 0.5f;
    // The first frame starts the manager, so its channels and tracks have to be assigned before
    // it.
    game.Frames(1);
    return *manager;
  }
  engine::AudioChannel& Music() { return *manager->AudioSourceMusic; }
  engine::AudioChannel& Effect(int i) { return *manager->AudioSourceSounds[i]; }

  GameWorld game;
  SoundManager* manager = nullptr;
  SoundManager::Clip track_a = engine::MakeTone("A", 20, 220, 0.2f);
  SoundManager::Clip track_b = engine::MakeTone("B", 30, 330, 0.2f);
  SoundManager::Clip blip = engine::MakeTone("blip", 0.5, 880, 0.2f);
};

TEST_F(SoundManagerTest, EffectsAreOffOnlyAtExactlyZero) {
  Make();
  // Set after the start, so the preference has to be read at the moment a sound is played.
  game.prefs().SetFloat("VolumeSounds", 0.0f);
  SoundManager::PlaySounds(blip);
  EXPECT_FALSE(Effect(0).IsPlaying());
  game.prefs().SetFloat("VolumeSounds", 0.01f);
  SoundManager::PlaySounds(blip);
  EXPECT_TRUE(Effect(0).IsPlaying());
}

TEST_F(SoundManagerTest, AFullPoolDropsTheSoundAndTheFirstFreeChannelIsUsedNext) {
  Make(3);
  game.prefs().SetFloat("VolumeSounds", 1.0f);
  // Four sounds for three channels: the last finds none free and is dropped.
  for (int i = 0; i < 4; ++i)
    SoundManager::PlaySounds(blip);
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(Effect(i).IsPlaying());
  Effect(0).Stop();
  Effect(2).Stop();
  // Channels 0 and 2 are free and 1 is busy; the lowest index wins.
  SoundManager::PlaySounds(track_a);
  EXPECT_EQ(Effect(0).clip(), track_a);
  EXPECT_FALSE(Effect(2).IsPlaying());
}

TEST_F(SoundManagerTest, TrackChangeFadesOutSwitchesAndFadesIn) {
  Make();
  SoundManager::ChangeMusicVoid(track_a, false, true);
  game.Seconds(3);  // from volume 0 the switch is at once, then 2 s up
  Music().SetVolume(1);
  // Set together with the channel's volume, because a fade-out starts from this value.
  SoundManager::_volume = 1;
  SoundManager::ChangeMusicVoid(track_b, false, true);
  game.Seconds(1);
  EXPECT_NEAR(Music().volume(), 0.5f, 0.02f);
  EXPECT_EQ(Music().clip(), track_a);
  // 2.05 s after the change the volume has reached zero and the new track has just begun, hence a
  // play time under 0.2 s.
  game.Seconds(1.05);
  EXPECT_EQ(Music().clip(), track_b);
  EXPECT_TRUE(Music().IsPlaying());
  EXPECT_LT(Music().time(), 0.2);
  game.Seconds(2);
  EXPECT_FLOAT_EQ(Music().volume(), 1);
  EXPECT_FALSE(SoundManager::ChangeMusicBool);
  // The countdown starts once the fade-in is over.
  EXPECT_NEAR(SoundManager::LengthMusic, 30 - 8, 0.1);
}

TEST_F(SoundManagerTest, SilenceFadesToZeroAndFreezesTheTrackCountdown) {
  Make();
  SoundManager::ChangeMusicVoid(track_a, false, true);
  game.Seconds(3);
  SoundManager::ChangeMusicVoid(nullptr, false, true);
  // Read after the change to silence, so it is the frozen value that must still stand three
  // seconds later.
  const float length = SoundManager::LengthMusic;
  game.Seconds(3);
  EXPECT_FLOAT_EQ(Music().volume(), 0);
  EXPECT_TRUE(Music().IsPlaying());
  EXPECT_FLOAT_EQ(SoundManager::LengthMusic, length);
}

TEST_F(SoundManagerTest, ANewChangeDuringAFadeInStartsFromThePartialVolume) {
  Make();
  SoundManager::ChangeMusicVoid(track_a, false, true);
  game.Seconds(1);  // fading in, about 0.5
  const float partial = Music().volume();
  ASSERT_GT(partial, 0.3f);
  SoundManager::ChangeMusicVoid(track_b, false, true);
  // The fade-out takes over the volume reached so far, about 0.5, so the sound does not jump to
  // full before falling.
  EXPECT_FLOAT_EQ(SoundManager::_volume, partial);
  game.Frames(1);
  EXPECT_LT(Music().volume(), partial);
}

TEST_F(SoundManagerTest, EndOfTrackRules) {
  Make();
  SoundManager::ChangeMusicVoid(track_a, false, false);
  game.Seconds(3);
  // Leaves almost nothing on the countdown, so the end of the track comes within the next two
  // frames.
  SoundManager::LengthMusic = 0.01f;
  game.Frames(2);
  EXPECT_NEAR(SoundManager::LengthMusic, 100, 0.1);  // neither rule: left alone
  EXPECT_FALSE(SoundManager::ChangeMusicBool);

  SoundManager::LoopingSelectedMusic = true;
  SoundManager::LengthMusic = 0.01f;
  game.Frames(2);
  EXPECT_TRUE(SoundManager::ChangeMusicBool);  // the same track fades out and starts again
  // Long enough for 2 s down and 2 s up.
  game.Seconds(5);
  EXPECT_EQ(Music().clip(), track_a);
}

TEST_F(SoundManagerTest, FadesRunOnWhileTheGameTimeStandsStill) {
  Make();
  game->time().SetTimeScale(0);
  SoundManager::ChangeMusicVoid(track_a, false, true);
  game.Seconds(3);
  EXPECT_FLOAT_EQ(Music().volume(), 1);
}

TEST_F(SoundManagerTest, StoredMuteAndMusicSwitchApplyAtStart) {
  // Both preferences are stored before Make, since they are applied when the manager starts.
  game.prefs().SetInt("Audio", 1);
  game.prefs().SetFloat("VolumeMusic", 0.0f);
  Make();
  float db = 0;
  // The two mixer parameters are spelled with opposite word order, and the lookups depend on these
  // exact names.
  ASSERT_TRUE(game->mixer().GetFloat("MusicVolume", &db));
  EXPECT_FLOAT_EQ(db, -80);
  ASSERT_TRUE(game->mixer().GetFloat("VolumeSounds", &db));
  EXPECT_FLOAT_EQ(db, -80);
  EXPECT_FALSE(Music().enabled());
}

}  // namespace
}  // namespace starbore::testing
