// What the simulator costs: frames of a run in progress (with the heap allocations each one
// makes), whole runs from launch to result panel, and a long soak of runs with its peak memory.
// Game time is reported against real time ("x_real_time": how many times faster than a device).
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "app/sim/run_simulator.h"
#include "run/controller.h"
#include "tests/support/allocation_counter.h"

namespace {

using starbore::sim::BotKind;
using starbore::sim::RunSimulator;
using starbore::sim::SimOptions;

constexpr double kFrameSeconds = 1.0 / 60.0;

SimOptions Options(BotKind bot) {
  SimOptions options;
  options.seed = 1;
  options.bot = bot;
  return options;
}

// The process's peak resident memory so far (VmHWM), megabytes.
double PeakMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmHWM:") {
      double kilobytes = 0;
      status >> kilobytes;
      return kilobytes / 1024.0;
    }
    status.ignore(4096, '\n');
  }
  return 0;
}

// Starts run `index` and plays its first `warm_frames`, so the measured frames are those of a
// run well under way.
void StartWarm(RunSimulator& sim, int index, int warm_frames) {
  if (!sim.StartRun(index))
    return;
  for (int i = 0; i < warm_frames && sim.StepRun(); ++i) {
  }
}

// One frame of a run in progress: the bot's look and decision, the pointer, the game's frame.
// A run that ends is replaced by the next, outside the timing and the allocation count.
void BM_RunFrame(benchmark::State& state) {
  RunSimulator sim(Options(static_cast<BotKind>(state.range(0))));
  int run = 0;
  StartWarm(sim, run, 600);
  std::size_t restart_allocations = 0;
  long allocating_frames = 0;
  const std::size_t before = engine::test_support::AllocationCount();
  for (auto _ : state) {
    const std::size_t frame_start = engine::test_support::AllocationCount();
    const bool going_on = sim.StepRun();
    allocating_frames += engine::test_support::AllocationCount() != frame_start ? 1 : 0;
    if (!going_on) {
      state.PauseTiming();
      const std::size_t at = engine::test_support::AllocationCount();
      sim.FinishRun();
      StartWarm(sim, ++run, 600);
      restart_allocations += engine::test_support::AllocationCount() - at;
      state.ResumeTiming();
    }
  }
  const double allocations =
      static_cast<double>(engine::test_support::AllocationCount() - before - restart_allocations);
  state.SetItemsProcessed(state.iterations());
  state.counters["allocs_per_frame"] = allocations / static_cast<double>(state.iterations());
  // Frames that allocate at all: those that lay a piece of track, and the end of a run.
  state.counters["allocating_frames_pct"] =
      100.0 * static_cast<double>(allocating_frames) / static_cast<double>(state.iterations());
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["x_real_time"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kFrameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RunFrame)
    ->ArgName("bot")
    ->Arg(static_cast<int>(BotKind::kIdle))
    ->Arg(static_cast<int>(BotKind::kRandom))
    ->Arg(static_cast<int>(BotKind::kSteer))
    ->Unit(benchmark::kMicrosecond);

// A whole run: launch, title card, menu, the run to its result panel.
void BM_WholeRun(benchmark::State& state) {
  RunSimulator sim(Options(static_cast<BotKind>(state.range(0))));
  int run = 0;
  double game_seconds = 0;
  for (auto _ : state) {
    const long frames = sim.run_frames();
    benchmark::DoNotOptimize(sim.PlayRun(run++));
    game_seconds += static_cast<double>(sim.run_frames() - frames) * kFrameSeconds;
  }
  state.counters["run_seconds"] = game_seconds / static_cast<double>(state.iterations());
  state.counters["x_real_time"] = benchmark::Counter(game_seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeRun)
    ->ArgName("bot")
    ->Arg(static_cast<int>(BotKind::kIdle))
    ->Arg(static_cast<int>(BotKind::kRandom))
    ->Arg(static_cast<int>(BotKind::kSteer))
    ->Unit(benchmark::kMillisecond);

// Ten minutes of one run, from the start to full speed and the busiest track, with the
// countdown kept from running out (a player who never loses) so the run lasts.
void BM_TenMinuteRun(benchmark::State& state) {
  RunSimulator sim(Options(static_cast<BotKind>(state.range(0))));
  int run = 0;
  double speed = 0;
  std::size_t allocations = 0;
  constexpr long kFrames = 10 * 60 * 60;
  for (auto _ : state) {
    state.PauseTiming();
    if (!sim.StartRun(run++)) {
      state.SkipWithError("the run scene did not open");
      return;
    }
    starbore::Controller& controller = *sim.controller();
    controller.timerLvl0 = 1e5f;
    state.ResumeTiming();
    const std::size_t before = engine::test_support::AllocationCount();
    for (long i = 0; i < kFrames && sim.StepRun(); ++i) {
    }
    allocations += engine::test_support::AllocationCount() - before;
    speed = controller.lastSpeedRun;
  }
  const double frames = static_cast<double>(kFrames) * static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
  state.counters["speed_at_end"] = speed;
  state.counters["x_real_time"] =
      benchmark::Counter(frames * kFrameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TenMinuteRun)
    ->ArgName("bot")
    ->Arg(static_cast<int>(BotKind::kIdle))
    ->Arg(static_cast<int>(BotKind::kSteer))
    ->Unit(benchmark::kMillisecond);

// Runs one after another until `hours` of run time have been played: the peak memory must not
// grow with the number of runs.
void BM_Soak(benchmark::State& state) {
  const double hours = static_cast<double>(state.range(0));
  for (auto _ : state) {
    RunSimulator sim(Options(BotKind::kSteer));
    int run = 0;
    double peak_after_first = 0;
    while (static_cast<double>(sim.run_frames()) * kFrameSeconds < hours * 3600.0) {
      benchmark::DoNotOptimize(sim.PlayRun(run++));
      if (run == 1)
        peak_after_first = PeakMegabytes();
    }
    const double game_seconds = static_cast<double>(sim.run_frames()) * kFrameSeconds;
    state.counters["runs"] = run;
    state.counters["game_hours"] = game_seconds / 3600.0;
    state.counters["peak_MB_first_run"] = peak_after_first;
    state.counters["peak_MB"] = PeakMegabytes();
    state.counters["x_real_time"] = benchmark::Counter(game_seconds, benchmark::Counter::kIsRate);
  }
}
BENCHMARK(BM_Soak)->ArgName("hours")->Arg(10)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
