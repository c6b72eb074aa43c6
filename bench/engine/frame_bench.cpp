// One engine frame of a busy scene: 1,000 behaviours with frame steps, 200 trigger volumes and a
// body moving through them at 60 physics steps a second.
#include <benchmark/benchmark.h>

#include "engine/prefs/preference_store.h"
#include "tests/engine/busy_scene.h"

namespace {

void BM_FrameStep(benchmark::State& state) {
  engine::PreferenceStore prefs;
  engine::World world({}, prefs);
  engine::testing::BuildBusyScene(world);
  for (int i = 0; i < 600; ++i) world.Step(1.0 / 60.0);
  for (auto _ : state) world.Step(1.0 / 60.0);
}
BENCHMARK(BM_FrameStep)->Unit(benchmark::kMicrosecond);

}  // namespace
