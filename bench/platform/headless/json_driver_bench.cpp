// What one driver command costs on top of the game: a test script's speed is bound by it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/audio/audio_channel.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "platform/headless/json_driver.h"

namespace {

// A scene of `bodies` moving sphere colliders and as many trigger volumes, as a level might hold.
platform::headless::GameDefinition FieldGame(int bodies) {
  platform::headless::GameDefinition game;
  game.first_scene = "Field";
  game.install = [bodies](engine::World& world) {
    // Both lambdas capture the count by value, because they run after FieldGame has returned and
    // its parameter is gone.
    world.RegisterScene("Field", [bodies](engine::World& w) {
      for (int i = 0; i < bodies; ++i) {
        engine::Object& body = w.CreateObject("Body");
        body.node().SetLocalPosition({static_cast<float>(i), 0, 0});
        body.AddComponent<engine::Rigidbody>();
        body.AddComponent<engine::Collider>();
        engine::Object& gate = w.CreateObject("Gate");
        // A gate shares its body's x and lies 5 away along z. With 200 bodies the scene holds 200
        // pairs and one speaker, 401 objects, and the names repeat, so a path such as "Gate" fits
        // 200 of them.
        gate.node().SetLocalPosition({static_cast<float>(i), 0, 5});
        gate.AddComponent<engine::Collider>().is_trigger = true;
      }
      // Looping keeps a clip sounding however many frames are stepped. The channel has no clip
      // until a command sets one.
      w.CreateObject("Speaker").AddComponent<engine::AudioChannel>().SetLoop(true);
    });
  };
  return game;
}

void Run(benchmark::State& state, const std::string& command) {
  platform::headless::JsonDriver driver(FieldGame(static_cast<int>(state.range(0))));
  // Launching before the loop keeps its cost out of the measured time.
  driver.Handle(R"({"cmd":"launch","data_dir":"/tmp/starbore-json-driver-bench"})");
  for (auto _ : state)
    benchmark::DoNotOptimize(driver.Handle(command));
  // Work after the loop is untimed. Removing the folder keeps one call's data from reaching the
  // next, since Google Benchmark may call the function several times with the same path.
  driver.EndOfInput();
  std::filesystem::remove_all("/tmp/starbore-json-driver-bench");
}

void BM_StepOneFrame(benchmark::State& state) {
  Run(state, R"({"cmd":"step"})");
}
// One body shows roughly the fixed cost of a command, 200 how much the scene's size adds.
BENCHMARK(BM_StepOneFrame)->Arg(1)->Arg(200);

// The same frame with a clip playing: the headless audio sink mixes 800 frames of it.
void BM_StepOneFrameWithSound(benchmark::State& state) {
  platform::headless::JsonDriver driver(FieldGame(static_cast<int>(state.range(0))));
  driver.Handle(
      R"({"cmd":"launch","data_dir":"/tmp/starbore-json-driver-bench","clips":{"Hum":10}})");
  driver.Handle(
      R"({"cmd":"set","path":"Speaker","component":"AudioChannel","field":"clip","value":"Hum"})");
  // Play has to come after the clip is set, because changing the clip stops the channel.
  driver.Handle(R"({"cmd":"call","path":"Speaker","component":"AudioChannel","method":"Play"})");
  for (auto _ : state)
    benchmark::DoNotOptimize(driver.Handle(R"({"cmd":"step"})"));
  driver.EndOfInput();
  std::filesystem::remove_all("/tmp/starbore-json-driver-bench");
}
BENCHMARK(BM_StepOneFrameWithSound)->Arg(1)->Arg(200);

void BM_GetField(benchmark::State& state) {
  Run(state, R"({"cmd":"get","path":"Gate","component":"Collider","field":"radius"})");
}
BENCHMARK(BM_GetField)->Arg(1)->Arg(200);

void BM_SetField(benchmark::State& state) {
  Run(state,
      R"({"cmd":"set","path":"Body","component":"Collider","field":"center","value":[0,1,0]})");
}
BENCHMARK(BM_SetField)->Arg(1)->Arg(200);

void BM_FindByKind(benchmark::State& state) {
  // Only the bodies have a Rigidbody, so 1 of 3 objects matches with the argument 1, and 200 of
  // 401 with 200.
  Run(state, R"({"cmd":"find","kind":"Rigidbody"})");
}
BENCHMARK(BM_FindByKind)->Arg(1)->Arg(200);

}  // namespace

BENCHMARK_MAIN();
