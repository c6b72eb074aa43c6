// The run clock, the countdown with its display, time changes and the checkpoint gate.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/image.h"
#include "run/check_point.h"
#include "run/controller.h"
#include "tests/run/run_scene.h"

namespace starbore::testing {
namespace {

const engine::Color kRed{1, 0, 0, 1};
const engine::Color kWhite{1, 1, 1, 1};

// A started run whose clock stands still, so that set values are shown as they are.
struct StillRun {
  // Both clock fields are needed: a playcomix of 1 would ease timeScale back up to 1, while 0
  // keeps it at the zero set below. Holding the ball keeps it from rolling into pieces that would
  // change the time. Begin comes first because the controller starts in that frame.
  StillRun() {
    run.game.prefs().SetInt("Tutorial0", 1);
    run.Begin();
    run.HoldBall();
    run.Set("playcomix", 0);
    run.controller->timeScale = 0;
  }
  RunScene run;
};

TEST(Countdown, TheDisplayReadsAsWritten) {
  struct Case {
    float left;
    const char* text;
    bool red;
    float fill;
  };
  // The fill is the time left over ten, held at 1 from 10 s up: 12.6 fills it whole and 5.5 gives
  // 0.55. The text rounds to whole seconds, 5.5 to 6 and 2.5 to 3, yet 0.5 already reads 0. Red
  // begins where the text drops to 5, so 5.5 is white and 5.49 is red.
  for (const Case& row :
       {Case{30, "30", false, 1}, Case{12.6f, "13", false, 1}, Case{10, "10", false, 1},
        Case{5.5f, "6", false, 0.55f}, Case{5.49f, "5", true, 0.549f}, Case{2.5f, "3", true, 0.25f},
        Case{0.7f, "1", true, 0.07f}, Case{0.5f, "0", true, 0.05f}, Case{0.3f, "0", true, 0.03f}}) {
    StillRun still;
    Controller& c = *still.run.controller;
    c.timerLvl0 = row.left;
    still.run.Frames(1);
    EXPECT_EQ(c.timerText->text, row.text) << row.left;
    EXPECT_EQ(c.timerText->color, row.red ? kRed : kWhite) << row.left;
    for (const auto& gauge : c.timerIndicator)
      EXPECT_FLOAT_EQ(gauge->GetComponent<engine::Image>()->fill_amount, row.fill) << row.left;
  }
}

TEST(Countdown, LabelsForDiamondsElapsedTimeAndTheNextCheckpoint) {
  struct Case {
    int passed;
    bool comic_seen;
    float elapsed;
    const char* checkpoint_label;
    const char* elapsed_label;
  };
  // The label names the next checkpoint, one more than those passed: 59 gives 60/60. "/60" goes
  // away either after 60 passed checkpoints or once the comic has been seen, as the last row shows
  // with only 3 passed. Elapsed time that rounds to zero leaves the bare "s" without a digit.
  for (const Case& row : {Case{0, false, 0.3f, "<size=44>lvl:</size>\n1/60", "s"},
                          Case{59, false, 75.2f, "<size=44>lvl:</size>\n60/60", "75s"},
                          Case{60, false, 2.5f, "<size=44>lvl:</size>\n61", "3s"},
                          Case{3, true, 0, "<size=44>lvl:</size>\n4", "s"}}) {
    StillRun still;
    Controller& c = *still.run.controller;
    c.checkPoint = row.passed;
    c.timer = row.elapsed;
    still.run.Set("lookcomix1", row.comic_seen);
    c.AddMoney();
    c.AddMoney();
    still.run.Frames(1);
    EXPECT_EQ(c.CheckPoint->text, row.checkpoint_label);
    EXPECT_EQ(c.timerText_0->text, row.elapsed_label);
    EXPECT_EQ(still.run.TextOn(c.Diamonds), "2");
  }
}

TEST(Countdown, AHitWithUnderTwoSecondsLeftShowsZeroAndEndsTheRunOnce) {
  RunScene run({.adverts = false});
  run.game.prefs().SetInt("Tutorial0", 1);
  run.Begin();
  Controller& c = *run.controller;
  c.timerLvl0 = 1.2f;
  // Leaves 1.2 - 2 = -0.8 s, so the text and the gauges have to stop at zero and not show a
  // negative time.
  c.timerLvl0 -= 2;
  c.BonusTime(-2, false);
  run.Frames(1);
  EXPECT_EQ(c.timerText->text, "0");
  for (const auto& gauge : c.timerIndicator)
    EXPECT_FLOAT_EQ(gauge->GetComponent<engine::Image>()->fill_amount, 0);
  EXPECT_TRUE(c.gameOver);
  EXPECT_FALSE(c.TimerBarrierBackgroung->active_self());
  EXPECT_FLOAT_EQ(run.GetFloat("stopDirection"), 1);
  // Further frames with the countdown below zero must not end the run a second time, which would
  // raise GamesToRate to 2.
  run.Seconds(3);
  EXPECT_EQ(run.game.prefs().GetInt("GamesToRate"), 1);
  EXPECT_EQ(c.timerText->text, "0");
}

TEST(Countdown, TheRunClockScalesTheCountdownAndTheElapsedTime) {
  StillRun still;
  Controller& c = *still.run.controller;
  still.run.Set("playcomix", 1);  // easing back up over one second of real time
  // The scale climbs evenly from 0, so after t seconds it is t and the clock has gained t * t / 2:
  // at 0.5 s that is 0.125. At 1.1 s in all the easing is over and playcomix has moved on to 2.
  still.run.Seconds(0.5);
  EXPECT_NEAR(c.timeScale, 0.5f, 0.02f);
  EXPECT_NEAR(c.timer, 0.125f, 0.03f);  // half the clock over half a second
  still.run.Seconds(0.6);
  EXPECT_FLOAT_EQ(c.timeScale, 1);
  EXPECT_EQ(still.run.GetInt("playcomix"), 2);
}

TEST(BonusTime, ShowsEveryTimeChangeAndReplaysTheHighlight) {
  struct Case {
    int seconds;
    bool checkpoint;
    const char* text;
  };
  StillRun still;
  Controller& c = *still.run.controller;
  auto* highlight = c.ExampleLvl0->GetComponent<engine::Animator>();
  // Taken as a starting count, so that the loop checks one more play for each call, even though
  // the highlight is the same state every time.
  int plays = highlight->plays();
  // Only a gain gets a plus sign and the plain colour; zero is shown in red like a loss.
  for (const Case& row : {Case{12, true, "+12<size=44>s"}, Case{4, false, "+4<size=44>s"},
                          Case{-2, false, "<color=red>-2<size=44>s</color>"},
                          Case{0, false, "<color=red>0<size=44>s</color>"}}) {
    c.BonusTime(row.seconds, row.checkpoint);
    EXPECT_EQ(still.run.TextOn(c.TextAddTime), row.text);
    EXPECT_EQ(highlight->plays(), ++plays);
    EXPECT_EQ(highlight->current_state()->name, "TimerBarrierAddBonusTime");
  }
  // Of the four calls only the first was for a checkpoint.
  EXPECT_EQ(c.checkPoint, 1);
}

TEST(CheckPointGate, TheBallOrATestColliderAddsTwelveSecondsOnce) {
  for (const char* tag : {"Player", "TestGame", "Untagged"}) {
    RunScene run;
    run.Begin();
    Controller& c = *run.controller;
    engine::Object* gate = run.Laid("Checkpoint").front();
    engine::Object& other = run.game->CreateObject("Other");
    other.SetTag(tag);
    auto& collider = other.AddComponent<engine::Collider>();
    const float before = c.timerLvl0;
    // The trigger is called directly and no frame runs before the checks, so the countdown differs
    // by exactly the gate's 12 s. A counted gate turns its own collider off, which keeps the same
    // pass from counting again.
    gate->GetComponent<CheckPoint>()->OnTriggerEnter(collider);
    const bool counts = std::string(tag) != "Untagged";
    EXPECT_FLOAT_EQ(c.timerLvl0, before + (counts ? 12 : 0)) << tag;
    EXPECT_EQ(c.checkPoint, counts ? 1 : 0) << tag;
    EXPECT_EQ(run.game.prefs().GetInt("Tutorial0"), counts ? 1 : 0) << tag;
    EXPECT_EQ(gate->GetComponent<engine::Collider>()->enabled(), !counts) << tag;
    EXPECT_EQ(gate->GetComponent<CheckPoint>()->Particle->active_self(), counts) << tag;
    if (counts) {
      EXPECT_EQ(run.TextOn(c.TextAddTime), "+12<size=44>s");
    }
  }
}

TEST(CheckPointGate, TheBallRollingThroughCountsItAndStoresTheTutorialAsDone) {
  RunScene run;
  run.game.prefs().SetInt("Tutorial0", 1);  // the run starts without its tutorial window
  run.Begin();
  run.game.prefs().SetInt("Tutorial0", 0);  // so only the gate can store it again
  run.Seconds(20);  // the first gate stands at 22.5, 9 s away at the start speed
  // At least one, since 20 s is more than twice the way to the first gate and a later one may be
  // reached too.
  EXPECT_GE(run.controller->checkPoint, 1);
  EXPECT_EQ(run.game.prefs().GetInt("Tutorial0"), 1);
}

TEST(CheckPointGate, AGateWhileTheContinueIsOnOfferAddsTimeButIsNotCounted) {
  RunScene run;
  run.Begin();
  Controller& c = *run.controller;
  c.timerLvl0 = -0.1f;
  run.Frames(1);
  ASSERT_TRUE(c.gameOver);
  // Read after the frame, which has itself taken time off the -0.1 set above.
  const float left = c.timerLvl0;
  engine::Object* gate = run.Laid("Checkpoint").front();
  gate->GetComponent<CheckPoint>()->OnTriggerEnter(*run.ball->GetComponent<engine::Collider>());
  EXPECT_FLOAT_EQ(c.timerLvl0, left + 12);
  EXPECT_EQ(c.checkPoint, 0);
}

TEST(Comic, TheSixtiethCheckpointPlaysTheComicOnce) {
  RunScene run;
  run.game.prefs().SetInt("Tutorial0", 1);
  run.Begin();
  Controller& c = *run.controller;
  c.checkPoint = 59;
  // Raises the count from 59 to 60. That sets playcomix to 0, which eases the clock down, and
  // lowers trumberСhange from the scene's 3 to 2.
  c.BonusTime(12, true);
  EXPECT_EQ(run.GetInt("playcomix"), 0);
  EXPECT_FLOAT_EQ(c.trumberСhange, 2);
  // The clock needs a second to reach zero; 63 frames leave a little over.
  run.Seconds(1.05);
  EXPECT_TRUE(c.Comix[1]->active_self());
  EXPECT_FLOAT_EQ(c.timeScale, 0);
  c.ClosedComix(1);
  EXPECT_EQ(run.game.prefs().GetInt("Comix1"), 1);
  EXPECT_FALSE(c.Comix[1]->active_self());
  run.Seconds(1.05);
  EXPECT_FLOAT_EQ(c.timeScale, 1);
  EXPECT_EQ(c.CheckPoint->text, "<size=44>lvl:</size>\n61");

  // A later run, with the comic seen: no comic, the clock runs on, and "/60" is gone from the
  // start.
  RunScene next;
  // This scene has preferences of its own, so the comic seen above has to be stored again by hand.
  next.game.prefs().SetInt("Tutorial0", 1);
  next.game.prefs().SetInt("Comix1", 1);
  next.Begin();
  next.Frames(1);
  EXPECT_EQ(next.controller->CheckPoint->text, "<size=44>lvl:</size>\n1");
  next.controller->checkPoint = 59;
  next.controller->BonusTime(12, true);
  // The clock stays in its normal state 2, though trumberСhange still drops to 2: that step
  // belongs to the checkpoint and not to the comic.
  EXPECT_EQ(next.GetInt("playcomix"), 2);
  EXPECT_FLOAT_EQ(next.controller->trumberСhange, 2);
  next.Seconds(1.05);
  EXPECT_FALSE(next.controller->Comix[1]->active_self());
}

TEST(Comic, ClosingAnotherPageStoresItsKeyAndKeepsTheCount) {
  StillRun still;
  Controller& c = *still.run.controller;
  // Only closing page 1 removes "/60" from the label; another page just stores the key with its
  // own number.
  c.ClosedComix(3);
  EXPECT_EQ(still.run.game.prefs().GetInt("Comix3"), 1);
  still.run.Frames(1);
  EXPECT_EQ(c.CheckPoint->text, "<size=44>lvl:</size>\n1/60");
}

}  // namespace
}  // namespace starbore::testing
