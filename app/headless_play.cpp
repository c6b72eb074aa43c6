/*
 * Steps a world in fixed frames of 1/60 s with no wait between them, so game time runs as fast as
 * the machine can step. Before each step the active scene's name is compared with the last one
 * printed.
 */
#include "app/headless_play.h"

#include <cstdlib>
#include <string>

#include "engine/core/world.h"
#include "engine/prefs/desktop_data_folder.h"
#include "engine/prefs/preference_store.h"
#include "scenes/starbore_game.h"

namespace starbore {

int PlayHeadless(double seconds, std::uint64_t seed, std::ostream& out) {
  engine::PreferenceStore prefs(engine::OpenDesktopPreferenceFile(),
                                [&out](std::string_view line) { out << line << "\n"; });
  engine::WorldSettings settings;
  settings.seed = seed;
  if (const char* root = std::getenv("STARBORE_RESOURCES")) {
    settings.resources_root = root;
  } else {
    settings.resources_root = STARBORE_RESOURCES_DIR;
  }
  engine::World world(settings, prefs);
  // Added before InstallGame, so lines logged while the game installs are printed too.
  world.log().AddListener([&out, &world](std::string_view line) {
    out << "[" << world.time().unscaled_time() << " s] " << line << "\n";
  });
  std::string last_scene;
  InstallGame(world);
  world.OpenScene(kFirstScene);
  constexpr double kFrame = 1.0 / 60.0;
  // The test includes the end, so even 0 seconds plays one frame.
  for (double t = 0; t <= seconds; t += kFrame) {
    if (world.active_scene_name() != last_scene) {
      last_scene = world.active_scene_name();
      out << "[" << world.time().unscaled_time() << " s] scene: " << last_scene << "\n";
    }
    world.Step(kFrame);
  }
  world.Quit();
  return 0;
}

}  // namespace starbore
