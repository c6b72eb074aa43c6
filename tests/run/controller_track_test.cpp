// Laying the track: the first segments and their fill, and slot by slot as the ball advances.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/mesh_renderer.h"
#include "run/check_point.h"
#include "run/controller.h"
#include "tests/run/run_scene.h"

namespace starbore::testing {
namespace {

// The first seed whose draws, taken in order by `wanted`, come out as it asks.
std::uint64_t SeedWhere(const std::function<bool(engine::Random&)>& wanted) {
  // Each seed gets a fresh generator, so `wanted` sees the same opening draws that the code under
  // test sees after seeding. The seeds run from 1 to 99999 and the first match wins, which keeps
  // the choice repeatable.
  for (std::uint64_t seed = 1; seed < 100000; ++seed) {
    engine::Random random(seed);
    if (wanted(random))
      return seed;
  }
  // This failure isn't fatal: the caller goes on with seed 1 and reports its other mismatches too.
  ADD_FAILURE() << "no seed found";
  return 1;
}

float Roll(const engine::Object& o) {
  return o.node().euler().z;
}

std::vector<std::string> NamesOf(const std::vector<engine::Object*>& laid) {
  std::vector<std::string> names;
  for (engine::Object* o : laid)
    names.push_back(o->name());
  return names;
}

TEST(TrackBuilder, TheInitialFillFollowsTheFirstSlotsDraw) {
  for (std::uint64_t seed : {3u, 4u, 5u, 6u, 9u}) {
    RunScene run({.seed = seed});
    run.Begin();
    // The replica replays the run's own draws from the same seed. Its first value stands for the
    // roll at slot 9 only as long as the run draws nothing earlier, so a new draw during setup
    // would shift this prediction.
    engine::Random replica(seed);
    const bool stone = replica.Range(0, 100) <= 49;
    // Slots at 9, 12, 15 and 18: an obstacle may come at 9; 12 and 15 lie in the empty stretch
    // before the checkpoint; the checkpoint slot at 18 puts the gate in the last segment.
    const auto stones = run.Laid("Stone");
    ASSERT_EQ(stones.size(), stone ? 1u : 0u) << seed;
    if (stone) {
      EXPECT_FLOAT_EQ(stones[0]->node().position().z, 9);
      EXPECT_FLOAT_EQ(std::fmod(Roll(*stones[0]) + 0.01f, 30.0f), 0.01f);
    }
    const auto gates = run.Laid("Checkpoint");
    ASSERT_EQ(gates.size(), 1u);
    EXPECT_FLOAT_EQ(gates[0]->node().position().z, 22.5f);
    EXPECT_TRUE(gates[0]->active_self());
    EXPECT_EQ(gates[0]->GetComponent<CheckPoint>()->controller.get(), run.controller);
    EXPECT_FLOAT_EQ(run.GetFloat("oldPositionRespawnPart"), 22);
    EXPECT_EQ(run.GetInt("checkpointQuantity"), 1);
    EXPECT_TRUE(run.Get("wall").IsNull());
    for (const char* never : {"Capsule", "Spinner", "Wall", "Diamond"})
      EXPECT_TRUE(run.Laid(never).empty()) << never;
  }
}

// The queues are written into the controller before the slot, `draws` picks the seed, and `laid`
// lists the expected names in order, a repeated piece once for each copy.
struct SlotCase {
  const char* name;
  int checkpoints_passed;
  float checkpoint_queue, parts_queue, money_queue, capsule_queue;  // before the slot
  std::function<bool(engine::Random&)> draws;
  std::vector<std::string> laid;
};

bool AnyDraws(engine::Random&) {
  return true;
}

// One slot per row, each in its own frame, the draws pinned by the seed taken just before it.
TEST(TrackBuilder, EachSlotLaysWhatItsQueuesAndDrawsCallFor) {
  const std::vector<SlotCase> cases = {
      {"checkpoint alone", 14, 19, 9, 9, 30, AnyDraws, {"Checkpoint"}},
      {"empty before the checkpoint", 14, 13, 9, 9, 30, AnyDraws, {}},
      {"still empty", 14, 18, 9, 9, 30, AnyDraws, {}},
      {"capsule beats diamond", 0, 0, -10, 20, 22, AnyDraws, {"Capsule"}},
      {"diamond when no capsule is due", 0, 0, -10, 20, 0, AnyDraws, {"Diamond"}},
      {"obstacle and diamond beside it",
       0,
       0,
       0,
       10,
       0,
       [](engine::Random& r) {
         if (r.Range(0, 100) >= 85)
           return false;
         // The results are thrown away, but the calls move the generator on, so that the last
         // Range reads the draw this row cares about. Order and bounds must follow the slot's own
         // draws.
         r.Range(0, 1);
         r.Range(0, 12);
         r.Range(2, 5);
         r.Range(0, 100);
         return r.Range(0, 100) > 0;
       },
       {"Stone", "Diamond"}},
      {"no special at 86 before any checkpoint",
       0,
       0,
       0,
       0,
       0,
       [](engine::Random& r) {
         // Exact values pin the boundary: with no checkpoint passed, 85 still leads to a Spinner
         // in the next row, while 86 here falls back to a Stone.
         if (r.Range(0, 100) != 86)
           return false;
         r.Range(0, 1);
         r.Range(0, 12);
         return r.Range(0, 100) > 0 && r.Range(0, 100) > 0;
       },
       {"Stone"}},
      {"special at 85 before any checkpoint",
       0,
       0,
       0,
       0,
       0,
       [](engine::Random& r) { return r.Range(0, 100) == 85 && r.Range(0, 100) < 75; },
       {"Spinner"}},
      {"wall",
       14,
       6,
       0,
       20,
       0,
       [](engine::Random& r) { return r.Range(0, 100) >= 85 && r.Range(0, 100) >= 75; },
       {"Wall"}},
      {"no wall this close after a checkpoint",
       14,
       1,
       0,
       20,
       0,
       [](engine::Random& r) { return r.Range(0, 100) >= 85 && r.Range(0, 100) >= 75; },
       {"Spinner", "Spinner"}},
      {"a pair of rotating obstacles",
       14,
       6,
       0,
       20,
       30,
       [](engine::Random& r) { return r.Range(0, 100) >= 85 && r.Range(0, 100) < 75; },
       {"Spinner", "Spinner"}},
      {"companion and further obstacle",
       4,
       0,
       0,
       0,
       0,
       [](engine::Random& r) { return r.Range(0, 100) < 85; },
       {"Stone", "Stone", "Stone"}},
  };
  // One run serves all rows, so each row overwrites the checkpoint count, the four queues and the
  // last slot position instead of relying on what the previous row left.
  RunScene run;
  run.game.prefs().SetInt("Tutorial0", 1);
  run.Begin();
  run.HoldBall();
  run.controller->timerLvl0 = 1000;
  // The ball passes through the pieces here: only the laying is under test.
  run.ball->GetComponent<engine::Collider>()->SetEnabled(false);
  float carrier_z = 0;
  for (const SlotCase& row : cases) {
    SCOPED_TRACE(row.name);
    run.Frames(1);  // the pieces of the previous row start, and draw, before this row's seed
    Controller& c = *run.controller;
    c.checkPoint = row.checkpoints_passed;
    const float segment_z = run.GetFloat("currentPositionTrumpet");
    // The slot lands 3 past this value. With a segment at 24 it is set to 21.5 and the slot comes
    // at 24.5; a checkpoint would then stand at 25.5 and leave 28.5 here.
    run.Set("oldPositionRespawnPart", segment_z - 2.5f);
    run.Set("checkpointQueue", row.checkpoint_queue);
    run.Set("partsQueue", row.parts_queue);
    run.Set("moneyQueue", row.money_queue);
    run.Set("capsuleQueue", row.capsule_queue);
    std::vector<engine::HandleId> before;
    for (engine::Object* o : run.Laid())
      before.push_back(o->handle());
    run.game->random().Seed(SeedWhere(row.draws));
    // Three units is one segment, so each row earns exactly one slot.
    carrier_z += 3;
    run.PlaceCarrier(carrier_z);
    run.Frames(1);
    std::vector<engine::Object*> laid;
    for (engine::Object* o : run.Laid()) {
      const bool segment = o->name().rfind("Segment", 0) == 0;
      if (!segment && std::find(before.begin(), before.end(), o->handle()) == before.end())
        laid.push_back(o);
    }
    EXPECT_EQ(NamesOf(laid), row.laid);
    const float slot_z = segment_z + 0.5f;
    for (engine::Object* o : laid) {
      const float z = o->node().position().z;
      if (o->name() == "Checkpoint") {
        EXPECT_FLOAT_EQ(z, segment_z + 1.5f);
        EXPECT_EQ(run.Get("wall").As<engine::ObjectValue>()->object, o);
        EXPECT_FLOAT_EQ(run.GetFloat("oldPositionRespawnPart"), slot_z + 4);
        EXPECT_FLOAT_EQ(run.GetFloat("checkpointQueue"), 0);
      } else if (o->name() == "Wall") {
        EXPECT_FLOAT_EQ(z, slot_z + 6);
        EXPECT_NEAR(o->node().euler().y, 180, 1e-3);
        EXPECT_TRUE(o->active_self());
        // The row began with 20 in this queue, yet it ends at -9: the wall puts the count well
        // below zero whatever had built up before.
        EXPECT_FLOAT_EQ(run.GetFloat("partsQueue"), 3 - 12);
      } else if (o->name() == "Spinner") {
        EXPECT_TRUE(z == slot_z || z == slot_z + 1) << z;
        for (auto* renderer : o->GetComponentsInChildren<engine::MeshRenderer>(true))
          EXPECT_EQ(renderer->material, c.colorMaterialsPartRot[run.GetInt("NomberTrumpetNow")]);
      } else {
        EXPECT_FLOAT_EQ(z, slot_z);
      }
    }
    if (row.laid == std::vector<std::string>{"Stone", "Diamond"}) {
      // Adding 360 before fmod keeps the difference positive across the wrap: a stone at 330 and a
      // diamond at 30 give -300, then 60. The accepted angles are 2, 3 and 4 steps of 30 degrees,
      // as Range(2, 5) draws with its upper bound left out.
      const float step = std::fmod(Roll(*laid.back()) - Roll(*laid.front()) + 360.0f, 360.0f);
      EXPECT_TRUE(std::abs(step - 60) < 1e-2 || std::abs(step - 90) < 1e-2 ||
                  std::abs(step - 120) < 1e-2)
          << step;
    }
  }
}

TEST(TrackBuilder, AtMostOneSegmentAFrameAndTheRestCarriesOver) {
  RunScene run;
  run.Begin();
  run.HoldBall();
  const std::size_t segments = run.Laid("Segment0").size() + run.Laid("Segment1").size();
  // At 3 units a segment, 9.5 is worth three segments with 0.5 left over.
  run.PlaceCarrier(9.5f);
  run.Frames(1);
  EXPECT_EQ(run.Laid("Segment0").size() + run.Laid("Segment1").size(), segments + 1);
  // Four frames in all would allow four segments, but the distance covers only three, so the last
  // frame must lay none.
  run.Frames(3);
  EXPECT_EQ(run.Laid("Segment0").size() + run.Laid("Segment1").size(), segments + 3);
  EXPECT_NEAR(run.GetFloat("distanceCovered"), 0.5f, 1e-4);
}

TEST(TrackBuilder, TheStyleChangesEveryTrumberChangeCheckpointsAndWraps) {
  struct Case {
    float per_style;
    std::vector<int> styles;  // after each further checkpoint (one was laid at the start)
  };
  // The style index is the checkpoint count divided by per_style, rounded down, modulo two styles.
  // With 3, the counts 2 to 7 give 0, 1, 1, 1, 0, 0. A per_style of 0 must leave the style at 0
  // instead of dividing by it.
  for (const Case& row :
       {Case{3, {0, 1, 1, 1, 0, 0}}, Case{2, {1, 1, 0, 0, 1, 1}}, Case{0, {0, 0, 0, 0, 0, 0}}}) {
    RunScene run;
    // Set before Begin, since Begin lays the first checkpoint and so already counts one.
    run.controller->trumberСhange = row.per_style;
    run.Begin();
    std::vector<int> styles;
    for (std::size_t i = 0; i < row.styles.size(); ++i) {
      run.controller->NewCheckPoint();
      styles.push_back(run.GetInt("NomberTrumpetNow"));
    }
    EXPECT_EQ(styles, row.styles) << row.per_style;
  }
}

}  // namespace
}  // namespace starbore::testing
