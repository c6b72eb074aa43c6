// Plays whole runs of the real game headless through the harness: each run launches the game
// (relaunches it after the first, on the same data folder), goes from the title card through the
// menu's play control into the scene "Game", and lets a bot hold the pointer until the result
// panel shows or the time limit passes.
//
// The run is set up as for a returning player: the tutorial is marked done ("Tutorial0" = 1), so
// its windows never hold the clock, and the ad network's fake has a rewarded advert loaded, so
// the continue window is offered at the end; the simulator declines it (CloseContinueGame) and
// notes the offer. The comic after checkpoint 60 is closed as soon as it opens. Launches keep no
// event record and mix no audio: nobody reads or hears them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "app/sim/bot.h"
#include "app/sim/run_result.h"
#include "app/sim/sim_options.h"
#include "app/sim/track_view.h"
#include "platform/headless/harness.h"

namespace starbore {
class Controller;
}

namespace starbore::sim {

class RunSimulator {
 public:
  explicit RunSimulator(SimOptions options);
  ~RunSimulator();
  RunSimulator(const RunSimulator&) = delete;
  RunSimulator& operator=(const RunSimulator&) = delete;

  // Plays run `index` (0 for the first) with its own seed, from launch to its end; refused when
  // the game cannot be brought to the run scene.
  platform::headless::Result<RunResult> PlayRun(int index);

  // The same in steps, for measuring frames: StartRun launches and reaches the run scene,
  // StepRun plays one frame and says whether the run goes on, FinishRun reads the results.
  platform::headless::Status StartRun(int index);
  bool StepRun();
  RunResult FinishRun();

  // The seed of run `index` of an invocation seeded with `seed`.
  static std::uint64_t RunSeed(std::uint64_t seed, int index);

  const platform::headless::Harness& harness() const { return harness_; }
  // The run's controller between StartRun and the next launch; null before the first run.
  Controller* controller() const { return run_.controller; }
  // Frames stepped inside the scene "Game" over every run so far.
  long run_frames() const { return run_frames_; }

 private:
  // What the simulator keeps track of during one run.
  struct Run {
    Controller* controller = nullptr;  // null once the run scene has gone
    engine::Ref<Controller> controller_ref;
    std::unique_ptr<Bot> bot;
    RunResult result;
    long frame = 0;
    double start_time = 0;  // engine seconds when the run's clock started
    float last_timer = 0;
    float last_countdown = 0;
    int last_checkpoints = 0;
    float walls_counted_to = 0;  // z of the furthest wall counted as passed
  };

  platform::headless::Result<Controller*> ReachRunScene(std::uint64_t seed);
  void ReadTrack();
  void HoldPointer(std::optional<float> offset);

  SimOptions options_;
  platform::headless::Harness harness_;
  TrackView view_;
  Run run_;
  bool pointer_held_ = false;
  long run_frames_ = 0;
};

}  // namespace starbore::sim
