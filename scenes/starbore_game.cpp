#include "scenes/starbore_game.h"

#include "engine/audio/audio_mixer.h"
#include "engine/core/world.h"
#include "engine/engine_classes.h"
#include "language_sound/music/game_audio.h"
#include "language_sound/sound_manager.h"
#include "language_sound/vibrator_wrapper.h"
#include "profile/blackout.h"
#include "profile/first_loading.h"
#include "profile/load_scene.h"
#include "profile/menu.h"
#include "scenes/loading_scene.h"
#include "scenes/menu_scene.h"

namespace starbore {
namespace {

// The game's mixer: the master stage, music, and effects with two stages (the settings slider
// and the mute switch each own one).
engine::AudioMixerDesc GameMixer() {
  return {{{"Master", "", {"MasterVolume"}},
           {"Music", "Master", {"MusicVolume"}},
           {"Sounds", "Master", {"SoundsVolume", "VolumeSounds"}}}};
}

// The synthesized music and effects, made once per process and shared by every world.
void AddSounds(engine::World& world) {
  for (const auto& clip : music::GameAudio())
    world.assets().Add(clip);
}

}  // namespace

void RegisterGameClasses() {
  engine::RegisterEngineClasses();
  for (const engine::ClassInfo* cls :
       {&FirstLoading::StaticClass(), &LoadScene::StaticClass(), &Blackout::StaticClass(),
        &Menu::StaticClass(), &SoundManager::StaticClass(), &VibratorWrapper::StaticClass(),
        &VibrationMy::StaticClass()}) {
    engine::ClassRegistry::Add(*cls);
  }
}

void InstallGame(engine::World& world) {
  RegisterGameClasses();
  world.ConfigureMixer(GameMixer());
  AddSounds(world);
  world.RegisterScene(kLoadingScene, BuildLoadingScene);
  world.RegisterScene(kMenuScene, BuildMenuScene);
}

}  // namespace starbore
