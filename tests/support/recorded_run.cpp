/*
 * Drives the game through the headless harness from launch to the result panel and returns the
 * record left by the run recorder. Scene changes are waited for with a limit, then a loop sets a
 * frame time, moves the finger, steps once and declines any offer to continue. The checks are
 * EXPECTs because GoogleTest's fatal ASSERTs cannot be used in a function that returns a value.
 */
#include "tests/support/recorded_run.h"

#include <gtest/gtest.h>

#include "app/starbore_game.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "platform/headless/harness.h"
#include "profile/load_scene.h"
#include "run/controller.h"
#include "run/pause.h"
#include "run/run_recorder.h"

namespace starbore::testing {

engine::RunRecord PlayRecordedRun(std::uint64_t seed) {
  namespace headless = platform::headless;
  headless::Harness harness(StarboreGame());
  headless::LaunchOptions launch;
  launch.seed = seed;
  launch.record_events = false;
  launch.mix_audio = false;
  launch.services["ads"]["rewarded_loaded"] = true;
  EXPECT_TRUE(harness.Launch(launch));
  EXPECT_TRUE(harness.SetPref("Tutorial0", headless::PrefType::kInt, 1));
  harness.Step(1);
  harness.FindComponent<LoadScene>("LoadScene")->GoScene();
  auto in_scene = [&](const char* name) {
    // `name` is copied because it is a parameter of the outer lambda and is gone by the time the
    // returned condition runs.
    return [&harness, name] { return harness.world().active_scene_name() == name; };
  };
  EXPECT_TRUE(harness.StepUntil(in_scene("Menu"), 15));
  // Time in the menu moves the clocks and the generator on before the run begins.
  harness.Step(37);
  harness.FindComponent<engine::Button>("Canvas/Main/Play")->Press();
  EXPECT_TRUE(harness.StepUntil(in_scene("Game"), 15));

  Controller* controller = harness.FindComponent<Controller>("Controller");
  EXPECT_NE(controller, nullptr);
  // A generator apart from the game's, so the finger's draws do not use up numbers the game would
  // have drawn.
  engine::Random hand(seed);
  const engine::Screen& screen = harness.world().screen();
  const auto width = static_cast<float>(screen.width());
  const auto height = static_cast<float>(screen.height());
  // Entry 0 and entry 1 are both 1/60, which makes that time twice as likely as each of the others
  // under an even draw.
  constexpr double kFrameTimes[] = {1.0 / 60, 1.0 / 60, 1.0 / 45, 1.0 / 120, 1.0 / 30, 0.0171};
  bool held = false;
  // The cap of 36000 frames keeps a run that never ends from hanging the test; the check after the
  // loop then reports it.
  for (int frame = 0; frame < 60 * 60 * 10 && !controller->gameOverGo->IsActiveInHierarchy();
       ++frame) {
    EXPECT_TRUE(harness.SetFrameTime(kFrameTimes[hand.Range(0, 6)]));
    if (frame % 20 == 0) {
      const float offset = hand.Range(-1.0f, 1.0f);
      // The finger goes down at frame 0 and afterwards only moves. The sideways reach scales with
      // the height: on a 1080 by 1920 screen an offset of 0.5 gives x = 540 + 175 = 715 and y =
      // 480.
      harness.Pointer(held ? headless::PointerAction::kMove : headless::PointerAction::kDown,
                      {width * 0.5f + offset * 350.0f * height / 1920.0f, height * 0.25f});
      held = true;
    }
    if (frame == 200)
      controller->Pause(true);
    // The pause lasts 60 steps, during which the finger and the frame times keep changing.
    if (frame == 260)
      controller->PauseWindows->GetComponent<Pause>()->DestroyPause();
    harness.Step(1);
    if (controller->ContinueGame->IsActiveInHierarchy())
      controller->CloseContinueGame();
  }
  EXPECT_TRUE(controller->gameOverGo->IsActiveInHierarchy()) << "the run did not end";
  RunRecorder* recorder = RunRecorder::recorder.get();
  EXPECT_NE(recorder, nullptr);
  EXPECT_TRUE(recorder && recorder->finished());
  return recorder ? recorder->record() : engine::RunRecord{};
}

}  // namespace starbore::testing
