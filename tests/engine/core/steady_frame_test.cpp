#include <gtest/gtest.h>

#include "tests/engine/busy_scene.h"
#include "tests/engine/test_world.h"
#include "tests/support/allocation_counter.h"

namespace engine::testing {
namespace {

TEST(SteadyFrame, ABusySceneAllocatesNothingOnceWarm) {
  TestWorld world;
  world->journal().SetRecording(false);
  BuildBusyScene(world.world());
  // Warm up: every list and contact set grows to its working size within one lap of the track.
  world.Frames(2000);
  const auto* mover = world->FindComponent<Mover>();
  const int hits_before = mover->hits;
  const std::size_t before = test_support::AllocationCount();
  world.Frames(1000);
  EXPECT_EQ(test_support::AllocationCount() - before, 0u);
  EXPECT_GT(mover->hits, hits_before);  // the frames did real work
}

}  // namespace
}  // namespace engine::testing
