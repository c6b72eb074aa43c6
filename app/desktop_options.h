// The command line of the desktop game.
//
//   starbore [--headless] [--seconds S] [--seed N] [--scene NAME] [--screenshot out.png]
//            [--size WxH] [--pref KEY=VALUE]... [--press PATH]... [--key KEY]... [--bench]
//            [--tuning] [--time-scale S] [--version]
//
// --headless       no window: play S seconds (default 8) in the scene given by --scene (or from
//                  the start) and print scene switches and the log; also what happens when no
//                  window can be opened
// --seconds S      stop after S seconds of play in the scene given by --scene (or in any
//                  scene); with --screenshot, the frame after that much play is saved
// --seed N         the run's random seed (default 1)
// --scene NAME     after the first scene's bootstrap, open NAME the way the game's loader does;
//                  a name the game does not have exits with 2 and the list of scenes
// --screenshot F   save a PNG of the frame after --seconds of play (default 0) in the scene
//                  (default: the first) and exit; the run uses a fresh profile kept in
//                  memory, so the player's own is untouched and the picture shows what a new
//                  player sees (the tutorial included)
// --size WxH       window size in pixels, over the remembered one
// --pref KEY=VALUE a preference set after the bootstrap (integers, decimals or text), for tests
// --bench          unpaced 1080x1920 (unless --size): prints start-up time to the first
//                  presented frame, mean frame time of a run in "Game" (a returning player's,
//                  past the tutorial; --pref Tutorial0=0 for a first run) or of the scene given
//                  by --scene, the same window's bare clear and present beside it (the floor)
//                  and the ratio of the two, the same scene's frame with its interface
//                  hidden (the backdrop in the menu) and its ratio to the floor, draw calls
//                  and memory
// --tuning         the developer's tools: the backdrop's tuning panel, the sky's exposure and
//                  the frame rate (debug builds also turn them on and off with F1)
// --time-scale S   the engine's time scale from the first frame in the scene given by --scene
//                  (0 stands the game still), for pictures of a still frame
// --press PATH     once in the scene, clicks the control at PATH as a pointer would
// --key KEY        once in the scene, a navigation key: up, down, left, right, next, previous,
//                  submit or back; --press and --key act in the order given, half a second of
//                  play apart, the first after half a second, and --seconds counts from the last
// --version        prints the game's version and exits
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class World;
}

namespace starbore {

struct DesktopOptions {
  bool headless = false;
  double seconds = -1;  // negative: not given
  std::uint64_t seed = 1;
  std::string scene;
  std::string screenshot;
  int width = 0, height = 0;
  std::vector<std::pair<std::string, std::string>> prefs;
  // What a tester does in the scene: a control's path to press, or a navigation key's name.
  struct Action {
    enum class Kind { kPress, kKey } kind;
    std::string value;
  };
  std::vector<Action> actions;
  bool bench = false;
  bool tuning = false;
  double time_scale = -1;  // negative: not given
  int bench_frames = 300;
  bool version = false;
  // For a test that runs the loop in its own process: called after each frame's present with
  // the world and the seconds played so far in the scene the run is for (0 before it).
  std::function<void(engine::World& world, double seconds_in_scene)> after_frame;

  // A run without a player: screenshots and benchmarks.
  bool unattended() const { return !screenshot.empty() || bench; }
};

// Nothing, with the reason in `error`, for a command line it does not understand.
std::optional<DesktopOptions> ParseDesktopOptions(int argc, const char* const* argv,
                                                  std::string& error);
extern const char* const kDesktopUsage;
extern const char* const kVersion;

}  // namespace starbore
