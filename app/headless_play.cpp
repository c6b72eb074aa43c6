/*
 * Plays the world in fixed steps of a sixtieth of a second and prints its scene switches and log
 * lines as it goes. The scene name is checked once the game is installed and before any scene
 * opens, so a bad one ends the run before play. The loop then has two phases: reaching the wanted
 * scene under a time limit, and counting play time in it.
 */
#include "app/headless_play.h"

#include <cstdlib>
#include <string>

#include "app/by_name.h"
#include "engine/core/date_time.h"
#include "engine/core/world.h"
#include "engine/prefs/desktop_data_folder.h"
#include "engine/prefs/preference_store.h"
#include "scenes/starbore_game.h"

namespace starbore {
namespace {

constexpr double kDefaultSeconds = 8;
constexpr double kFrame = 1.0 / 60.0;
// Play time within which --scene's scene must have opened; the loader takes a few seconds.
constexpr double kReachSeconds = 60;

}  // namespace

int PlayHeadless(const DesktopOptions& options, std::ostream& out, std::ostream& errors) {
  // Declared before `world`, which is built on it, so it is destroyed after it.
  engine::PreferenceStore prefs(engine::OpenDesktopPreferenceFile(),
                                [&out](std::string_view line) { out << line << "\n"; });
  engine::WorldSettings settings;
  settings.seed = options.seed;
  if (const char* root = std::getenv("STARBORE_RESOURCES")) {
    settings.resources_root = root;
  } else {
    settings.resources_root = STARBORE_RESOURCES_DIR;
  }
  engine::World world(settings, prefs);
  world.SetNowSource(engine::LocalNow);
  // Attached before InstallGame, so lines logged while the game is installed are printed too.
  world.log().AddListener([&out, &world](std::string_view line) {
    out << "[" << world.time().unscaled_time() << " s] " << line << "\n";
  });
  InstallGame(world);
  const std::string& target = options.scene;
  std::string error;
  if (!target.empty() && !CheckSceneName(world, target, error)) {
    errors << error << "\n";
    return 2;
  }
  const double seconds = options.seconds >= 0 ? options.seconds : kDefaultSeconds;
  world.OpenScene(kFirstScene);
  bool asked_for_target = target.empty() || target == kFirstScene;
  double played_in_target = 0;
  bool in_target = false;
  std::string last_scene;
  // Whole frames: a tolerance keeps 1.0 / (1 / 60.0) at 60 frames, not 61.
  while (!in_target || played_in_target <= seconds + 1e-9) {
    if (world.active_scene_name() != last_scene) {
      last_scene = world.active_scene_name();
      out << "[" << world.time().unscaled_time() << " s] scene: " << last_scene << "\n";
    }
    world.Step(kFrame);
    // The limit applies only until the scene is reached, so a long `--seconds` does not trip it.
    if (!in_target && world.time().unscaled_time() > kReachSeconds) {
      errors << "the scene " << target << " did not open within " << kReachSeconds << " s\n";
      world.Quit();
      return 1;
    }
    if (!asked_for_target) {
      OpenSceneThroughLoader(world, target);
      asked_for_target = true;
    }
    // The step that reaches the scene is not counted. Once set, `in_target` stays set, so time
    // goes on counting even if play moves to another scene.
    if (!in_target && (target.empty() || world.active_scene_name() == target))
      in_target = true;
    else if (in_target)
      played_in_target += kFrame;
  }
  world.Quit();
  return 0;
}

}  // namespace starbore
