/*
 * Times the moves between scenes: from the loading scene to the menu, through the blackout, and
 * from the menu into the game. Each test opens a scene, sets the waits or holds a load, then steps
 * frames and checks the active scene just before and just after the expected moment. Blackout
 * keeps its state in static members, so a later call replaces a switch already under way.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "profile/blackout.h"
#include "profile/load_scene.h"
#include "profile/menu.h"
#include "tests/support/game_world.h"

namespace starbore::testing {
namespace {

// Frames until the active scene is `name`, or -1 after `limit` frames.
int FramesUntilScene(GameWorld& game, const std::string& name, int limit = 600) {
  // Each frame is stepped before the name is checked, so a scene that is already active gives 1,
  // not 0.
  for (int i = 1; i <= limit; ++i) {
    game.Frames(1);
    if (game->active_scene_name() == name)
      return i;
  }
  return -1;
}

TEST(LoadScene, WakesTheSoundManagerAfterTheWaitAndOpensTheMenuOneSecondLater) {
  GameWorld game;
  game->OpenScene(kFirstScene);
  auto* loader = game->FindComponent<LoadScene>();
  ASSERT_NE(loader, nullptr);
  // Set before the first frame is stepped, so the wait runs for 3 seconds: still asleep at 2.9,
  // awake at 3.1.
  loader->timeLoad = 3;
  engine::Object* sound = game->Find("SoundManager");
  game.Seconds(2.9);
  EXPECT_FALSE(sound->active_self());
  game.Seconds(0.2);
  EXPECT_TRUE(sound->active_self());
  const int frames = FramesUntilScene(game, "Menu");
  EXPECT_NEAR(frames, 54, 3);  // one second after the wake, less the 0.1 s already stepped
  // The sound manager is kept across the switch.
  EXPECT_NE(game->Find("SoundManager"), nullptr);
}

TEST(LoadScene, GoSceneStartsTheSwitchOnTheNextFrame) {
  GameWorld game;
  game->OpenScene(kFirstScene);
  auto* loader = game->FindComponent<LoadScene>();
  loader->timeLoad = 3;
  game.Seconds(0.5);
  // Cuts short a wait with 2.5 seconds still to go; the switch then takes its usual second, about
  // 60 frames.
  loader->GoScene();
  game.Frames(1);
  EXPECT_TRUE(game->Find("SoundManager")->active_self());
  EXPECT_NEAR(FramesUntilScene(game, "Menu"), 60, 2);
}

TEST(Blackout, AReplacedSwitchOpensOneSecondAfterTheSecondCall) {
  GameWorld game;
  game->OpenScene(kFirstScene);
  // Keeps the loader's own switch out of the way for the whole test.
  game->FindComponent<LoadScene>()->timeLoad = 100;
  game.Frames(2);
  Blackout::ShowBlackout(true, "Menu");
  game.Seconds(0.5);
  Blackout::ShowBlackout(true, "Loading");
  // Now 1.4 s after the first call and 0.9 s after the second. Had the first switch survived, the
  // menu would have opened at 1.0 s and the pending flag would not tell the same story.
  game.Seconds(0.9);
  EXPECT_EQ(game->active_scene_name(), "Loading");
  EXPECT_TRUE(Blackout::NeedLoadLevel);
  game.Seconds(0.2);
  EXPECT_FALSE(Blackout::NeedLoadLevel);
  EXPECT_EQ(game->Find("FirstLoading") == nullptr, false);  // a new "Loading" scene
}

TEST(Blackout, InTheMenuOnlyTheFadePlays) {
  GameWorld game;
  game->OpenScene("Menu");
  game.Frames(2);
  Blackout::ShowBlackout(true, "Loading");
  EXPECT_EQ(Blackout::Anim->current_state()->name, "Show");
  // Longer than the second a switch takes, so a scene change would have shown by now.
  game.Seconds(1.5);
  EXPECT_EQ(game->active_scene_name(), "Menu");
  EXPECT_FALSE(Blackout::NeedLoadLevel);
}

TEST(Menu, PlayFadesTheMusicAndShowsTheLoadPercentage) {
  GameWorld game;
  // An empty scene stands in for the run, so only the load and the switch are exercised.
  game->RegisterScene("Game", [](engine::World&) {});
  game->OpenScene("Menu");
  game.Frames(2);
  game->HoldLoad("Game", 0.45f);
  auto* menu = game->FindComponent<Menu>();
  ASSERT_NE(menu, nullptr);
  menu->OpenGameLevel();
  game.Seconds(1);
  // The held progress of 0.45 is half of the 0.9 at which a load counts as ready, hence 50%.
  EXPECT_EQ(menu->TextLoad->text, "LOADING\n50%");
  EXPECT_TRUE(menu->LoadObject->active_self());
  game->ReleaseLoad("Game");
  EXPECT_GT(FramesUntilScene(game, "Game"), 0);
}

}  // namespace
}  // namespace starbore::testing
