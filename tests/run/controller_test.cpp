// The run's start, its frame outline and leaving it.
#include "run/controller.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "language_sound/sound_manager.h"
#include "profile/blackout.h"
#include "run/auto_destroy.h"
#include "tests/run/run_scene.h"
#include "tests/support/allocation_counter.h"

namespace starbore::testing {
namespace {

TEST(ControllerStart, LaysEightSegmentsAndSetsUpTheRun) {
  RunScene run;
  // Both stored values differ from what the run must end up with, lvl 0 and gameControl 1, so a
  // start that took them over would be noticed.
  run.game.prefs().SetInt("Lvl", 1);
  run.game.prefs().SetInt("GameControl", 0);
  run.Begin();
  Controller& c = *run.controller;
  EXPECT_EQ(Controller::controller.get(), &c.object());
  EXPECT_EQ(run.game->screen().sleep_timeout(), engine::Screen::kNeverSleep);
  EXPECT_EQ(c.lvl, 0);
  EXPECT_EQ(run.GetInt("gameControl"), 1);
  EXPECT_NEAR(c.timerLvl0, 30 - 1 / 60.0f, 1e-4);  // the first frame counts down too
  EXPECT_FLOAT_EQ(c.speedRun, 2.5f);
  EXPECT_FLOAT_EQ(c.lastSpeedRun, 2.5f);
  EXPECT_FALSE(c.ExampleInUI->object().active_self());
  std::vector<float> starts;
  for (engine::Object* segment : run.Laid("Segment0"))
    starts.push_back(segment->node().position().z);
  // Eight segments of length 3 fill 0 to 24, and 24 is where the next piece will be laid.
  EXPECT_EQ(starts, (std::vector<float>{0, 3, 6, 9, 12, 15, 18, 21}));
  EXPECT_FLOAT_EQ(run.GetFloat("currentPositionTrumpet"), 24);
  EXPECT_EQ(run.Get("lastTrumpet"),
            engine::Value(engine::ObjectValue{run.Laid("Segment0").back()}));
  // Exactly one of the two skies is active; which one is left open.
  EXPECT_NE(c.parentSkybox[0]->active_self(), c.parentSkybox[1]->active_self());
}

TEST(ControllerStart, StoredGraphicsZeroGivesTheLowCamera) {
  // Zero alone selects the low camera; 1 and 2 both give the high one.
  for (int graphics : {0, 1, 2}) {
    RunScene run;
    run.game.prefs().SetInt("Graphics", graphics);
    run.Begin();
    engine::Object* expected = graphics == 0 ? run.low : run.high;
    EXPECT_EQ(run.controller->cameraTr.get(), expected) << graphics;
    EXPECT_EQ(run.high->active_self(), graphics != 0) << graphics;
    // The unused camera must be switched off, not merely left unreferenced.
    EXPECT_EQ(run.low->active_self(), graphics == 0) << graphics;
    // The first pieces keep the camera node of the scene.
    EXPECT_EQ(run.Laid("Segment0").front()->GetComponent<AutoDestroy>()->cameraTr.get(), run.high);
  }
}

TEST(ControllerStart, AStoredBallOutsideTheListShowsBallZeroWithOneLogLine) {
  struct Case {
    int stored;
    int shown;
    int log_lines;
  };
  for (const Case& row : {Case{2, 2, 0}, Case{8, 0, 1}, Case{-1, 0, 1}}) {
    RunScene run;
    run.game.prefs().SetInt("TypeBall", row.stored);
    // Taken before the start, so lines logged while the scene was built do not count.
    const std::size_t before = run.game.log().size();
    run.Begin();
    // The field itself is corrected to 0, not just the display, so later uses of it stay inside
    // the list.
    EXPECT_EQ(run.GetInt("ball"), row.shown) << row.stored;
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(run.controller->balls[i]->active_self(), i == row.shown) << row.stored;
    EXPECT_EQ(run.game.log().size() - before, static_cast<std::size_t>(row.log_lines));
  }
}

TEST(ControllerStart, MusicIsDrawnFromTheFirstThreeClipsOnly) {
  RunScene run;
  run.game.prefs().SetInt("Tutorial0", 1);
  run.Begin();
  // The list holds five clips, and the last two must never be drawn at the start or by the
  // rotation.
  const auto& audio = run.controller->gameAudio;
  std::vector<int> drawn(audio.size());
  // Finds the clip now requested and counts it. A failed assertion leaves just the lambda, not the
  // whole test, but it still marks the test as failed.
  auto count = [&] {
    const auto found = std::find(audio.begin(), audio.end(), SoundManager::NeedMusic);
    ASSERT_NE(found, audio.end());
    ++drawn[found - audio.begin()];
  };
  count();  // the start's choice
  // Near a track's end the rotation draws again every frame until the track has changed.
  SoundManager::LengthMusic = 3;
  // With the first choice this makes 91 draws, enough for each of the three allowed clips to turn
  // up.
  for (int i = 0; i < 90; ++i) {
    run.Frames(1);
    count();
  }
  EXPECT_EQ(drawn[3] + drawn[4], 0);
  // The product is positive only if none of the three counts is zero.
  EXPECT_GT(drawn[0] * drawn[1] * drawn[2], 0);
}

TEST(ControllerStart, TheTutorialIsScheduledOnlyWhileNotDone) {
  for (int done : {0, 1}) {
    RunScene run;
    run.game.prefs().SetInt("Tutorial0", done);
    run.Begin();
    // Checked right after the start, while the call is still waiting for its delay.
    EXPECT_EQ(run.controller->IsInvoking("Tutorial"), done == 0);
  }
}

TEST(ControllerLeave, ToMenuFadesTheMusicAndBanksNothing) {
  RunScene run;
  run.game.prefs().SetInt("Money", 40);
  run.Begin();
  // The diamond belongs to the run and is lost on leaving, so the stored amount stays 40.
  run.controller->AddMoney();
  run.controller->ToMenu();
  EXPECT_TRUE(SoundManager::Soundless);
  EXPECT_TRUE(Blackout::NeedLoadLevel);
  EXPECT_EQ(Blackout::NameLoadLevel, "Menu");
  // Gives anything delayed the time to run before the stored money is read.
  run.Seconds(1.5);
  EXPECT_EQ(run.game.prefs().GetInt("Money"), 40);
  run.controller->Replay();
  EXPECT_EQ(Blackout::NameLoadLevel, "Game");
}

TEST(ControllerFrame, TheSliderShowsTheSteeringValueUntilTheEnd) {
  RunScene run;
  run.Begin();
  run.game->input().PointerDown({1080, 960});
  run.Frames(30);
  EXPECT_FLOAT_EQ(run.controller->ControlPanel->value(), run.GetFloat("_angle"));
  // Rules out that slider and value agree merely because both are still zero: 30 frames bring the
  // value to about 0.3.
  EXPECT_GT(run.controller->ControlPanel->value(), 0.2f);
}

TEST(ControllerFrame, NearATracksEndTheMusicRotatesUnlessATutorialOrComicHoldsTheClock) {
  struct Case {
    int playcomix;
    bool pause_open;
    bool rotates;
  };
  // Value 2 lets the music rotate even with the pause window open; 0 and 1 hold it back.
  for (const Case& row :
       {Case{2, false, true}, Case{2, true, true}, Case{0, false, false}, Case{1, false, false}}) {
    RunScene run;
    run.game.prefs().SetInt("Tutorial0", 1);
    run.Begin();
    run.Set("playcomix", row.playcomix);
    // The same half speed in each row, so the outcome depends on playcomix and not on the clock.
    run.controller->timeScale = 0.5f;
    run.controller->PauseWindows->SetActive(row.pause_open);
    // Static members outlast the scene of one row, so the flag is cleared here and the next frame
    // alone decides it.
    SoundManager::ChangeMusicBool = false;
    SoundManager::LengthMusic = 3;
    run.Frames(1);
    EXPECT_EQ(SoundManager::ChangeMusicBool, row.rotates) << row.playcomix << row.pause_open;
  }
}

TEST(ControllerFrame, SteadyFramesAllocateNothing) {
  RunScene run;
  run.game.prefs().SetInt("Tutorial0", 1);
  run.Begin();
  // A held ball meets no gates or obstacles, whose one-off work would disturb the measurement.
  run.HoldBall();
  run.controller->timerLvl0 = 500;
  run.game->input().PointerDown({800, 960});
  // Warm-up: buffers that grow on first use reach their size before counting starts.
  run.Seconds(2);
  const int allocations = engine::test_support::CountAllocations([&] { run.Seconds(2); });
  EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace starbore::testing
