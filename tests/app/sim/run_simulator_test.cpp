// What the simulator relies on in the game, and what it must not cost the game.
#include "app/sim/run_simulator.h"
#include "engine/prefs/preference_store.h"

#include <gtest/gtest.h>

#include "app/sim/track_view.h"
#include "engine/core/world.h"
#include "run/controller.h"
#include "tests/support/allocation_counter.h"

namespace starbore::sim {
namespace {

SimOptions Options(BotKind bot) {
  SimOptions options;
  options.bot = bot;
  options.seed = 4;
  return options;
}

TEST(RunSimulator, HoldingThePointerRightOfCentreRaisesTheRoll) {
  // The bots' premise: right of centre raises the carrier's roll, left lowers it.
  for (const float side : {1.0f, -1.0f}) {
    RunSimulator sim(Options(BotKind::kIdle));
    ASSERT_TRUE(sim.StartRun(0));
    platform::headless::Harness& harness = const_cast<platform::headless::Harness&>(sim.harness());
    Controller& c = *sim.controller();
    const float before = c.controllerTr->node().euler().z;
    harness.Pointer(platform::headless::PointerAction::kDown, {540 + side * 350, 400});
    harness.Step(30);
    EXPECT_GT(side * c.steering(), 0.2f);
    EXPECT_GT(side * WrapDegrees(c.controllerTr->node().euler().z - before), 5.0f);
    // The ball sits where the carrier's roll says, in the track view's convention.
    const engine::Vec3 ball = c.sphereTr->node().position();
    EXPECT_NEAR(WrapDegrees(RollOf(ball.x, ball.y) - c.controllerTr->node().euler().z), 0, 0.01);
  }
}

TEST(RunSimulator, FramesThatLayNoPieceAllocateNothing) {
  RunSimulator sim(Options(BotKind::kSteer));
  ASSERT_TRUE(sim.StartRun(0));
  const engine::Object& parts = *sim.controller()->parentParts;
  // Warm up: labels, contact lists and the track view reach their working sizes.
  for (int i = 0; i < 1200; ++i)
    ASSERT_TRUE(sim.StepRun());
  // The rest of the run, to its end.
  int quiet_frames = 0;
  int comic_closed_at = -1;
  for (int i = 0;; ++i) {
    const engine::Object* newest = parts.children().back().get();

    bool going_on = true;
    const int allocations =
        engine::test_support::CountAllocations([&] { going_on = sim.StepRun(); });
    if (!going_on || sim.controller()->gameOver)
      break;  // the run's end banks and reports its results: no longer a frame of play
    if (parts.children().back().get() != newest)
      continue;  // a piece was laid: new objects are new memory
    // The sixtieth gate's comic, once an installation: closing it stores a new key, the store
    // writes it out and the music changes track. Two seconds of that are left out.
    if (comic_closed_at < 0 && sim.harness().prefs().GetInt("Comix1") == 1)
      comic_closed_at = i;
    if (comic_closed_at >= 0 && i - comic_closed_at < 120)
      continue;
    ++quiet_frames;
    ASSERT_EQ(allocations, 0) << "frame " << i << " of the measured stretch";
  }
  EXPECT_GT(quiet_frames, 5000);
}

}  // namespace
}  // namespace starbore::sim
