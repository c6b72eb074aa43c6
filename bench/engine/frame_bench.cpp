// One engine frame of a busy scene: 1,000 behaviours with frame steps, 200 trigger volumes and a
// body moving through them at 60 physics steps a second.
#include <benchmark/benchmark.h>

#include "tests/engine/busy_scene.h"
#include "tests/engine/test_world.h"

namespace {

void BM_FrameStep(benchmark::State& state) {
  engine::testing::TestWorld test_world;
  engine::World& world = test_world.world();
  world.journal().SetRecording(false);
  engine::testing::BuildBusyScene(world);
  for (int i = 0; i < 600; ++i)
    world.Step(1.0 / 60.0);
  for (auto _ : state)
    world.Step(1.0 / 60.0);
}
BENCHMARK(BM_FrameStep)->Unit(benchmark::kMicrosecond);

}  // namespace
