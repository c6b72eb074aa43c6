// What stops the run clock: the tutorial, the comic and the pause window, and getting it going
// again afterwards.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "run/controller.h"
#include "run/tutorial.h"
#include "tests/run/run_scene.h"

namespace starbore::testing {
namespace {

// Dereferences without a check, so it needs a scene whose tutorialGo carries the component.
Tutorial& WindowOf(RunScene& run) {
  return *run.controller->tutorialGo->GetComponent<Tutorial>();
}

// These tests read playcomix as the clock's direction: 0 eases it down or holds it at zero, 1
// eases it back up, and 2 means it runs normally at full speed.
TEST(Tutorial, TheFirstMessageStopsTheClockUntilItIsClosed) {
  RunScene run;
  run.Begin();
  Controller& c = *run.controller;
  // Long enough for the call that Begin schedules while Tutorial0 is unset to have opened the
  // window.
  run.Seconds(0.35);
  EXPECT_TRUE(c.tutorialGo->active_self());
  EXPECT_TRUE(WindowOf(run).Message1->active_self());
  EXPECT_EQ(run.GetInt("playcomix"), 0);
  run.Seconds(1.0);
  EXPECT_FLOAT_EQ(c.timeScale, 0);
  // Taken once the clock stands at zero, so any later difference would mean the countdown still
  // runs.
  const float left = c.timerLvl0;
  c.Pause(true);  // no pause window while a message holds the clock
  run.Seconds(0.5);
  EXPECT_FALSE(c.PauseWindows->active_self());
  EXPECT_FLOAT_EQ(c.timerLvl0, left);
  WindowOf(run).NextMessage();
  EXPECT_EQ(run.GetInt("playcomix"), 1);
  // Closing starts the hide animation first; the object stays active until that has played, which
  // the next test relies on.
  EXPECT_EQ(c.tutorialGo->GetComponent<engine::Animator>()->current_state()->name, "Hide");
  run.Seconds(1.05);
  EXPECT_FLOAT_EQ(c.timeScale, 1);
  EXPECT_EQ(run.GetInt("playcomix"), 2);
  EXPECT_FALSE(c.tutorialGo->active_self());
}

TEST(Tutorial, OpeningWhileTheWindowStillClosesShowsTheNextMessageLater) {
  RunScene run;
  run.Begin();
  Controller& c = *run.controller;
  run.Seconds(0.35);
  WindowOf(run).NextMessage();
  run.Seconds(0.2);
  c.Tutorial();  // the window has not gone yet
  // Leaves time for the window to finish closing, open again and bring the clock back down. The
  // early request must be kept, not lost or shown over the closing window.
  run.Seconds(1.5);
  EXPECT_TRUE(c.tutorialGo->active_self());
  EXPECT_TRUE(WindowOf(run).Message2->active_self());
  EXPECT_EQ(run.GetInt("playcomix"), 0);
  WindowOf(run).NextMessage();
  run.Seconds(1.05);
  EXPECT_FLOAT_EQ(c.timeScale, 1);
  EXPECT_EQ(run.GetInt("playcomix"), 2);
}

TEST(Tutorial, ClosingWhileTheClockIsAtOneLeavesPausingAvailable) {
  RunScene run;
  // With the flag stored, no message opens by itself, so the window below is the test's own doing
  // and the clock is still at 1.
  run.game.prefs().SetInt("Tutorial0", 1);
  run.Begin();
  Controller& c = *run.controller;
  // As the scene's tutorial trigger does: the window opens and the clock keeps running.
  c.tutorialGo->SetActive(true);
  WindowOf(run).NextMessage();
  run.Frames(2);
  // There is nothing to ease up from, so playcomix must settle at 2 at once; left at another
  // value, it could keep the pause window from opening.
  EXPECT_EQ(run.GetInt("playcomix"), 2);
  c.Pause(true);
  EXPECT_TRUE(c.PauseWindows->active_self());
}

TEST(Tutorial, WithNoMessageLeftTheClockKeepsRunning) {
  RunScene run;
  run.game.prefs().SetInt("Tutorial0", 1);
  run.Begin();
  Controller& c = *run.controller;
  // Past the last message, so the request must neither open anything nor stop the clock.
  WindowOf(run).currentMessage = 3;
  c.Tutorial();
  run.Seconds(1);
  EXPECT_EQ(run.GetInt("playcomix"), 2);
  EXPECT_FLOAT_EQ(c.timeScale, 1);
}

TEST(Tutorial, PointsOfTheRunOfferTheSecondAndThirdMessages) {
  RunScene run;
  run.Begin();
  Controller& c = *run.controller;
  run.Seconds(0.35);
  WindowOf(run).NextMessage();
  run.Seconds(1.1);
  // The ball is held so that the carrier stands just where the test places it, at the point that
  // offers the second message.
  run.HoldBall();
  run.PlaceCarrier(10.5f);
  run.Seconds(0.35);
  EXPECT_TRUE(WindowOf(run).Message2->active_self());
  EXPECT_TRUE(run.Get("tutorialcheck") == engine::Value(engine::ValueList{false, true, false}));
  // The stored flag counts at the moment of the point: once done, later points schedule nothing.
  run.game.prefs().SetInt("Tutorial0", 1);
  // Closes the second message and lets the clock recover, so that a window still open cannot be
  // the reason why the third is not scheduled.
  WindowOf(run).NextMessage();
  run.Seconds(1.1);
  run.Set("wall", engine::ObjectValue{run.Laid("Checkpoint").front()});
  run.Set("checkpointQuantity", 1);
  run.PlaceCarrier(14);
  run.Frames(1);
  // The point is still ticked off in tutorialcheck, but no call is pending.
  EXPECT_FALSE(c.IsInvoking("Tutorial"));
  EXPECT_TRUE(run.Get("tutorialcheck") == engine::Value(engine::ValueList{false, true, true}));
}

TEST(PauseWindow, PausingEasesTheRunClockToZeroWithinOneSecondAndBack) {
  RunScene run;
  run.game.prefs().SetInt("Tutorial0", 1);
  run.Begin();
  Controller& c = *run.controller;
  // Pauses through the game rather than the controller, which also covers the path from one to the
  // other.
  run.game->SetPaused(true);
  EXPECT_TRUE(c.PauseWindows->active_self());
  run.Seconds(0.5);
  // The fall is linear, so half a second leaves about 0.5; the tolerance is slightly more than one
  // frame of 1/60 s.
  EXPECT_NEAR(c.timeScale, 0.5f, 0.02f);
  // Brings the total to 1.05 s, a little over the full second, so frame rounding cannot leave a
  // remainder.
  run.Seconds(0.55);
  EXPECT_FLOAT_EQ(c.timeScale, 0);
  const float left = c.timerLvl0;
  run.Seconds(1);
  EXPECT_FLOAT_EQ(c.timerLvl0, left);
  run.game->SetPaused(false);
  run.Seconds(1.05);
  EXPECT_FLOAT_EQ(c.timeScale, 1);
  EXPECT_FALSE(c.PauseWindows->active_self());
}

TEST(PauseWindow, NothingAfterTheEndOfTheRun) {
  // Without adverts no continue is offered, so the run is truly over after the next frame.
  RunScene run({.adverts = false});
  run.game.prefs().SetInt("Tutorial0", 1);
  run.Begin();
  Controller& c = *run.controller;
  c.timerLvl0 = -1;
  run.Frames(1);
  c.Pause(true);
  run.Frames(1);
  EXPECT_FALSE(c.PauseWindows->active_self());
  // The refused pause must leave the clock alone as well as the window.
  EXPECT_FLOAT_EQ(c.timeScale, 1);
}

}  // namespace
}  // namespace starbore::testing
