// Scene data files: any text is a data file applied value by value to the run's scene, or
// refused with one log line; nothing in it may crash the loader or a field it sets.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/volatile_preference_file.h"
#include "language_sound/music/game_audio.h"
#include "scenes/scene_data.h"
#include "scenes/starbore_game.h"

namespace {

constexpr const char* kResource = "fuzz/scene_data.json";

// The game installed once, with the run's scene open: every input is applied to its objects.
// Its music is never made (nothing is heard), which keeps the start to a moment.
struct Game {
  starbore::music::OnDemandMusic music{starbore::music::GameMusicTracks()};
  engine::PreferenceStore prefs{std::make_unique<engine::VolatilePreferenceFile>(), nullptr,
                                engine::PreferenceWriteMode::kSynchronous};
  std::unique_ptr<engine::World> world;

  Game() {
    engine::WorldSettings settings;
    settings.resources_root = STARBORE_RESOURCES_DIR;
    world = std::make_unique<engine::World>(settings, prefs);
    starbore::InstallGame(*world, starbore::music::GameAudioWithMusic(music.clips()));
    world->OpenScene("Game");
  }
};

Game* game = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  game = new Game();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  game->world->resources().Replace(kResource,
                                   std::string(reinterpret_cast<const char*>(data), size));
  starbore::ApplySceneData(*game->world, starbore::LoadSceneData(*game->world, kResource));
  return 0;
}
