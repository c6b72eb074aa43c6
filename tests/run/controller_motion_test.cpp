// Steering from the pointer, touches and keys, and the carrier's motion at every physics step.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "run/controller.h"
#include "services/rewarded.h"
#include "tests/run/run_scene.h"

namespace starbore::testing {
namespace {

using Drive = std::function<void(engine::World&)>;

// Puts down fingers 0 to count - 1, all at the same x, so their mean is x as well.
void Touches(engine::World& w, int count, float x) {
  for (int i = 0; i < count; ++i)
    w.input().TouchEvent(i, engine::TouchPhase::kBegan, {x, 500});
}

// One row of the steering table. The input is applied once, after angle_before is set, and stays
// held for the given number of frames.
struct SteeringCase {
  const char* name;
  float angle_before;
  Drive input;
  int frames;  // of 1/60 s
  float angle_after;
};

TEST(Steering, TheValueFollowsTheFingerAsWritten) {
  const std::vector<SteeringCase> cases = {
      // 540 px right of the centre of a 1080 x 1920 screen is past full deflection.
      {"right edge, one second", 0,
       [](engine::World& w) {
         w.input().PointerDown({1080, 900});
       },
       60, 0.6f},
      {"right edge is full deflection", 0,
       [](engine::World& w) {
         w.input().PointerDown({1080, 900});
       },
       120, 1.0f},
      {"larger deflection takes 0.6 per second", 0.3f,
       [](engine::World& w) {
         // A point 280 px right of the centre gives a target of 0.8. At 0.6 per second the value
         // gains 0.01 a frame, so 49 frames take it from 0.3 to 0.79.
         w.input().PointerDown({820, 900});
       },
       49, 0.79f},
      {"and stops at the target", 0.3f,
       [](engine::World& w) {
         w.input().PointerDown({820, 900});
       },
       80, 0.8f},
      {"a smaller target is taken at once", 0.8f,
       [](engine::World& w) {
         // Here the finger is 105 px from the centre, a target of 0.3. It lies on the same side as
         // the value and nearer zero, so one frame is enough.
         w.input().PointerDown({645, 900});
       },
       1, 0.3f},
      {"crossing zero also runs at 0.6 per second", 0.2f,
       [](engine::World& w) {
         // The target is on the other side, so there is no jump: 30 frames take off 0.3, from 0.2
         // to -0.1.
         w.input().PointerDown({0, 900});
       },
       30, -0.1f},
      {"no input returns toward zero", 0.5f, [](engine::World&) {}, 30, 0.2f},
      {"and stops at zero", 0.5f, [](engine::World&) {}, 70, 0.0f},
      {"a finger at the centre is no deflection", -0.5f,
       [](engine::World& w) { Touches(w, 1, 540); }, 70, 0.0f},
      {"two fingers steer by their mean", 0.5f,
       [](engine::World& w) {
         w.input().TouchEvent(0, engine::TouchPhase::kBegan, {0, 500});
         w.input().TouchEvent(1, engine::TouchPhase::kBegan, {1080, 500});
       },
       70, 0.0f},
      {"an eleventh finger has no slot", 0.0f,
       [](engine::World& w) {
         // Ten fingers at the centre fill the slots. If the eleventh counted, the mean would be
         // about 589 px and the value would leave zero.
         Touches(w, 10, 540);
         w.input().TouchEvent(10, engine::TouchPhase::kBegan, {1080, 500});
       },
       30, 0.0f},
      {"a minimised window changes nothing", 0.2f,
       [](engine::World& w) {
         // With no height there is no scale for the pointer, and the value is held where it is
         // rather than returned toward zero.
         w.screen().SetSize(1080, 0);
         w.input().PointerDown({1080, 900});
       },
       30, 0.2f},
      // Keys and a gamepad hand over the deflection itself.
      {"a key reaches full lock in a window a fifth as wide as it is high", 0,
       [](engine::World& w) {
         // The edge is only 192 px from the centre in this window, but a key gives the deflection
         // directly and does not depend on the width.
         w.screen().SetSize(384, 1920);
         w.input().SetSteering(-1);
       },
       120, -1.0f},
      {"a stick's deflection is the target", 0,
       [](engine::World& w) { w.input().SetSteering(0.5f); }, 120, 0.5f},
      {"and minimised, keys still steer", 0,
       [](engine::World& w) {
         w.screen().SetSize(1080, 0);
         w.input().SetSteering(1);
       },
       30, 0.3f},
      {"a held pointer beats the keys", 0,
       [](engine::World& w) {
         // The two inputs pull opposite ways, so the sign of the result shows which one was
         // followed.
         w.input().SetSteering(-1);
         w.input().PointerDown({1080, 900});
       },
       30, 0.3f},
      {"and so does a finger", 0,
       [](engine::World& w) {
         w.input().SetSteering(-1);
         Touches(w, 1, 540);
       },
       30, 0.0f},
  };
  for (const SteeringCase& row : cases) {
    SCOPED_TRACE(row.name);
    // A new run for every row, so no held finger or screen size carries over to the next.
    RunScene run;
    run.game.prefs().SetInt("Tutorial0", 1);
    run.Begin();
    run.Set("_angle", row.angle_before);
    row.input(run.game.world());
    run.Frames(row.frames);
    EXPECT_NEAR(run.GetFloat("_angle"), row.angle_after, 1e-4);
  }
}

TEST(Motion, FullDeflectionAtTheStartSpeedTurns125DegreesASecond) {
  RunScene run;
  run.game.prefs().SetInt("Tutorial0", 1);
  run.Begin();
  // Without acceleration the speed stays at 2.5, so the 50 physics steps of 0.02 s carry the ball
  // 2.5 units and turn it 2.5 degrees each.
  run.controller->accelerationRun = 0;
  run.Set("_angle", 1.0f);
  run.game->input().PointerDown({1080, 900});
  run.Seconds(1);
  EXPECT_NEAR(run.carrier->node().euler().z, 125, 0.01);
  EXPECT_NEAR(run.carrier->node().position().z, 2.5f * 50 * 0.02f, 1e-3);
}

TEST(Motion, WithTheRunClockStoppedTheValueFollowsButTheCarrierStays) {
  RunScene run;
  run.game.prefs().SetInt("Tutorial0", 1);
  run.Begin();
  run.Set("playcomix", 0);
  run.controller->timeScale = 0;
  const engine::Vec3 start = run.carrier->node().position();
  run.game->input().PointerDown({1080, 900});
  run.Seconds(0.5);
  // Steering does not slow with the run clock: half a second at 0.6 per second brings the value to
  // about 0.3.
  EXPECT_GT(run.GetFloat("_angle"), 0.25f);
  EXPECT_EQ(run.carrier->node().position(), start);
  EXPECT_NEAR(run.carrier->node().euler().z, 0, 1e-4);
}

TEST(Motion, BothSpeedsStopAtEight) {
  RunScene run;
  run.Begin();
  Controller& c = *run.controller;
  c.lastSpeedRun = 7.99f;
  c.speedRun = 7.99f;
  // Far more than needed to pass the limit from 7.99, so the result shows the cap and not a slow
  // approach.
  c.accelerationRun = 5000;
  for (int i = 0; i < 20; ++i)
    c.FixedUpdate();
  EXPECT_FLOAT_EQ(c.lastSpeedRun, 8);
  EXPECT_FLOAT_EQ(c.speedRun, 8);
  EXPECT_FLOAT_EQ(c.swingSpeed, 4);
}

TEST(Motion, AfterAStopTheSpeedClimbs65TimesFasterThanTheBase) {
  RunScene run;
  run.Begin();
  Controller& c = *run.controller;
  c.speedRun = 1;
  c.FixedUpdate();
  // The gain of the base speed in one step: 0.02 / 0.75 / 60, about 0.00044. The current speed,
  // below the base after a stop, gains 65 times that, about 0.029.
  const float d = 0.02f * 1 * 1 / (2.5f * 0.3f) / 60.0f;
  EXPECT_FLOAT_EQ(c.lastSpeedRun, 2.5f + d);
  EXPECT_FLOAT_EQ(c.speedRun, 1 + 65 * d);
}

TEST(Motion, StopsLastUntilTheirSpeedHasRunOut) {
  struct Case {
    bool wall;
    float clock;
    float seconds;
  };
  for (const Case& row :
       {Case{false, 1, 0.875f}, Case{true, 1, 1.125f}, Case{false, 0.5f, 1.75f}}) {
    RunScene run;
    run.Begin();
    Controller& c = *run.controller;
    c.timeScale = row.clock;
    c.StopBall(row.wall);
    // The stop speed falls by 4 per second of the run clock, so 3.5 lasts 0.875 s and the 4.5 of a
    // wall 1.125 s. At half clock 3.5 lasts twice as long, 1.75 s.
    EXPECT_FLOAT_EQ(c.speedRun, row.wall ? 4.5f : 3.5f);
    int steps = 0;
    while (run.Get("colissionSphere") == true) {
      c.FixedUpdate();
      ++steps;
      // Ends the loop with a failure if the stop never finishes.
      ASSERT_LT(steps, 1000);
    }
    EXPECT_NEAR(steps * 0.02f, row.seconds, 0.02f) << row.wall << " " << row.clock;
  }
}

TEST(Motion, AnObstacleBouncesTheBallBackAboutOneAndAHalfUnits) {
  RunScene run;
  run.game.prefs().SetInt("Tutorial0", 1);
  run.Begin();
  run.controller->accelerationRun = 0;
  const float before = run.carrier->node().position().z;
  run.controller->StopBall(false);
  while (run.Get("colissionSphere") == true)
    run.Frames(1);
  // Slowing from 3.5 at 4 per second covers 3.5 * 3.5 / (2 * 4), about 1.53 units, and the sign
  // shows that the ball moves backward.
  EXPECT_NEAR(run.carrier->node().position().z - before, -1.53f, 0.05f);
}

TEST(Motion, CoastingToRestTheCameraStaysUnlessAContinueMayFollow) {
  struct Case {
    bool adverts;
    int rewarded_count;
    bool camera_stays;
  };
  for (const Case& row : {Case{true, 4, true}, Case{true, 5, false}, Case{false, 0, true}}) {
    RunScene run({.adverts = row.adverts});
    run.Begin();
    if (row.adverts)
      Rewarded::_instance->countGame = row.rewarded_count;
    Controller& c = *run.controller;
    // Sets up the coasting state by hand, so that the single step below starts from known values.
    c.gameOver = true;
    run.Set("colissionSphere", true);
    run.Set("stopDirection", 1.0f);
    c.speedRun = 4;
    const float camera_z = run.high->node().local_position().z;
    c.FixedUpdate();
    const float moved = run.high->node().local_position().z - camera_z;
    // In the step the speed first drops by 4 * 0.02 to 3.92, which covers 0.0784 units; the
    // camera's local position shifts by that much the other way to stay in place.
    const float expected = row.camera_stays ? -(4 - 4 * 0.02f) * 0.02f : 0.0f;
    EXPECT_NEAR(moved, expected, 1e-5);
    // At the end of a run the stop speed is held to at most 4.5.
    c.speedRun = 8;
    // The 8 is cut to 4.5 before the step's own loss of 0.08, leaving 4.42.
    c.FixedUpdate();
    EXPECT_FLOAT_EQ(c.speedRun, 4.5f - 4 * 0.02f);
  }
}

}  // namespace
}  // namespace starbore::testing
