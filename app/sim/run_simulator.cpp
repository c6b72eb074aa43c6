#include "app/sim/run_simulator.h"

#include <cmath>
#include <limits>

#include "app/sim/bot.h"
#include "app/starbore_game.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "profile/load_scene.h"
#include "run/controller.h"

namespace starbore::sim {
namespace {

// The track is read every this many frames (20 times a second): often enough to react as a
// player would, and to see every wall go by.
constexpr long kReadEveryFrames = 3;
// Units ahead of the ball the track is read to: past the last laid piece.
constexpr float kViewRange = 40;
// Pixels of a 1920-high screen from the centre that make full deflection.
constexpr float kFullDeflectionPixels = 350;
// The controller turns the carrier by swingSpeed x 100 degrees a second at full steering, and
// swingSpeed is half the forward speed: 50 degrees of roll for every unit travelled.
constexpr float kRollPerUnit = 50;
// The controller's ceiling for its base speed, units per second.
constexpr float kSpeedLimit = 8;
// Game time allowed for the title card and the menu to hand over to the run, seconds.
constexpr double kSceneWaitSeconds = 15;

std::uint64_t SplitMix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ULL;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

// Time changes of one frame: the countdown's own step is what the elapsed clock gained; what is
// left over, less 12 s a checkpoint, is -2 s a hit and +4 s a capsule. Hits and capsules met in
// the same frame are told apart by the remainder's parity; two hits and a capsule in one frame
// would cancel out and go unseen.
void CountTimeChanges(float residual, int& hits, int& capsules) {
  const long n = std::lround(residual / 2);
  if (n < 0) {
    hits += static_cast<int>(-n);
  } else {
    capsules += static_cast<int>((n + 1) / 2);
    hits += static_cast<int>(n % 2);
  }
}

}  // namespace

RunSimulator::RunSimulator(SimOptions options)
    : options_(std::move(options)), harness_(StarboreGame()) {}

RunSimulator::~RunSimulator() = default;

std::uint64_t RunSimulator::RunSeed(std::uint64_t seed, int index) {
  return SplitMix(SplitMix(seed) + static_cast<std::uint64_t>(index)) >> 1;
}

platform::headless::Result<Controller*> RunSimulator::ReachRunScene(std::uint64_t seed) {
  platform::headless::LaunchOptions launch;
  launch.seed = seed;
  launch.data_dir = options_.data_dir;
  launch.record_events = false;
  launch.mix_audio = false;
  launch.services["ads"]["rewarded_loaded"] = true;
  pointer_held_ = false;
  platform::headless::Status started =
      harness_.launched() ? harness_.Relaunch(launch) : harness_.Launch(launch);
  if (!started)
    return platform::headless::Fail(started.error());
  if (platform::headless::Status set =
          harness_.SetPref("Tutorial0", platform::headless::PrefType::kInt, 1);
      !set)
    return platform::headless::Fail(set.error());

  // The title card's bootstrap, then its wait cut short as its loader allows.
  harness_.Step(1);
  auto* loader = harness_.FindComponent<LoadScene>("LoadScene");
  if (!loader)
    return platform::headless::Fail("the first scene has no LoadScene");
  loader->GoScene();
  auto in_scene = [this](const char* name) {
    return [this, name] { return harness_.world().active_scene_name() == name; };
  };
  if (!harness_.StepUntil(in_scene("Menu"), kSceneWaitSeconds))
    return platform::headless::Fail("the title card did not open the menu");
  auto* play = harness_.FindComponent<engine::Button>("Canvas/Main/Play");
  if (!play)
    return platform::headless::Fail("the menu has no play control");
  play->Press();
  if (!harness_.StepUntil(in_scene("Game"), kSceneWaitSeconds))
    return platform::headless::Fail("the menu's play control did not open the run");
  auto* controller = harness_.FindComponent<Controller>("Controller");
  if (!controller)
    return platform::headless::Fail("the run scene has no Controller");
  // The controller's start step: the track is laid and the countdown set.
  harness_.Step(1);
  return controller;
}

void RunSimulator::HoldPointer(std::optional<float> offset) {
  const engine::Screen& screen = harness_.world().screen();
  const float width = static_cast<float>(screen.width());
  const float height = static_cast<float>(screen.height());
  if (!offset) {
    if (pointer_held_)
      harness_.Pointer(platform::headless::PointerAction::kUp, {width * 0.5f, height * 0.25f});
    pointer_held_ = false;
    return;
  }
  // The lower part of the screen, where a thumb rests; only the distance across counts.
  const engine::Vec2 at{width * 0.5f + *offset * kFullDeflectionPixels * height / 1920.0f,
                        height * 0.25f};
  harness_.Pointer(pointer_held_ ? platform::headless::PointerAction::kMove
                                 : platform::headless::PointerAction::kDown,
                   at);
  pointer_held_ = true;
}

platform::headless::Status RunSimulator::StartRun(int index) {
  run_ = Run{};
  run_.result.run = index;
  run_.result.seed = RunSeed(options_.seed, index);
  platform::headless::Result<Controller*> reached = ReachRunScene(run_.result.seed);
  if (!reached)
    return platform::headless::Fail("run " + std::to_string(index) + ": " + reached.error());
  Controller& c = **reached;
  run_.controller = &c;
  run_.controller_ref = &c;
  // The bot draws from a stream of its own, so its choices never shift the game's.
  run_.bot = MakeBot(options_.bot, SplitMix(run_.result.seed ^ 0xB07ULL));
  run_.start_time = harness_.world().time().time();
  run_.last_timer = c.timer;
  run_.last_countdown = c.timerLvl0;
  run_.last_checkpoints = c.checkPoint;
  run_.walls_counted_to = -std::numeric_limits<float>::infinity();
  return {};
}

void RunSimulator::ReadTrack() {
  view_.Read(*run_.controller, kViewRange);
  float furthest = run_.walls_counted_to;
  for (const float z : view_.walls()) {
    if (z > run_.walls_counted_to && z < view_.ball_z()) {
      ++run_.result.walls_passed;
      furthest = std::max(furthest, z);
    }
  }
  run_.walls_counted_to = furthest;
}

bool RunSimulator::StepRun() {
  Controller& c = *run_.controller;
  RunResult& result = run_.result;
  const bool fresh = run_.frame % kReadEveryFrames == 0;
  if (fresh)
    ReadTrack();
  const BotInput input{view_,
                       fresh,
                       c.controllerTr->node().euler().z,
                       c.steering(),
                       c.steering_rate(),
                       c.speedRun,
                       c.lastSpeedRun,
                       kRollPerUnit,
                       c.ball_stopped() && !c.gameOver,
                       static_cast<float>(harness_.options().frame_seconds)};
  HoldPointer(run_.bot->Steer(input));

  const bool was_over = c.gameOver;
  harness_.Step(1);
  ++run_.frame;
  ++run_frames_;
  // The run is over for good if the game quit or left the run scene.
  if (!harness_.running() || !run_.controller_ref) {
    run_.controller = nullptr;
    return false;
  }
  if (!was_over) {
    CountTimeChanges(c.timer - run_.last_timer + c.timerLvl0 - run_.last_countdown -
                         12.0f * static_cast<float>(c.checkPoint - run_.last_checkpoints),
                     result.hits, result.capsules);
  }
  result.top_speed = std::max(result.top_speed, c.lastSpeedRun);
  if (result.seconds_to_top_speed < 0 && c.lastSpeedRun >= kSpeedLimit)
    result.seconds_to_top_speed = c.timer;
  run_.last_timer = c.timer;
  run_.last_countdown = c.timerLvl0;
  run_.last_checkpoints = c.checkPoint;

  if (c.ContinueGame->IsActiveInHierarchy()) {
    result.continue_offered = true;
    c.CloseContinueGame();
  }
  if (c.Comix.size() > 1 && c.Comix[1]->IsActiveInHierarchy())
    c.ClosedComix(1);
  if (c.gameOverGo->IsActiveInHierarchy()) {
    result.ended = true;
    return false;
  }
  return harness_.world().time().time() - run_.start_time < options_.max_minutes * 60.0;
}

RunResult RunSimulator::FinishRun() {
  RunResult result = run_.result;
  if (!run_.controller)
    return result;
  HoldPointer(std::nullopt);
  const Controller& c = *run_.controller;
  if (result.ended)
    result.message = c.message->text;
  result.checkpoints = c.checkPoint;
  result.diamonds = c.money;
  result.seconds = c.timer;
  return result;
}

platform::headless::Result<RunResult> RunSimulator::PlayRun(int index) {
  if (platform::headless::Status started = StartRun(index); !started)
    return platform::headless::Fail(started.error());
  while (StepRun()) {
  }
  return FinishRun();
}

}  // namespace starbore::sim
