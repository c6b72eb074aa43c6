// One pass of a typical tuning panel, with input arriving every frame.
#include <benchmark/benchmark.h>

#include "engine/ui/immediate_ui.h"

namespace engine {
namespace {

// Values and flags are declared outside the loop, so whatever one pass changes is the next one's
// starting state.
void BM_ImmediateUiPass(benchmark::State& state) {
  ImmediateUi ui;
  float values[8] = {};
  bool flags[8] = {};
  const char* const names[8] = {"Speed",  "Gravity", "Drag", "Spawn rate",
                                "Volume", "Shake",   "Zoom", "Time scale"};
  int frame = 0;
  for (auto _ : state) {
    ui.Begin();
    ui.Label("Tuning");
    for (int i = 0; i < 8; ++i)
      ui.Slider(names[i], values[i], 0.0f, 10.0f);
    ui.BeginVertical();
    for (int i = 0; i < 8; ++i)
      ui.Toggle(names[i], flags[i]);
    ui.EndVertical();
    benchmark::DoNotOptimize(ui.Button("Reset"));
    ui.End();
    // Pressing after End leaves the input for the following pass. The height moves down by one
    // each time, from -50 to -449, then starts over, so the presses sweep down the panel.
    ui.PressAt({100.0f, -50.0f - static_cast<float>(frame++ % 400)});
  }
}
BENCHMARK(BM_ImmediateUiPass);

}  // namespace
}  // namespace engine
