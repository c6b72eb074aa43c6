// Cost of generating the game's art at start-up, at each detail level.
#include <benchmark/benchmark.h>

#include "scenes/art/art_library.h"

namespace starbore::art {
namespace {

void BM_MakeArt(benchmark::State& state) {
  const bool low_detail = state.range(0) != 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(MakeArt(low_detail, {2.2f, 3.0f, 0.85f}));
  state.SetLabel(low_detail ? "low detail" : "high detail");
}
BENCHMARK(BM_MakeArt)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace starbore::art
