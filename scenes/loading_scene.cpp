#include "scenes/loading_scene.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_channel.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "language_sound/localization.h"
#include "language_sound/sound_manager.h"
#include "profile/first_loading.h"
#include "profile/load_scene.h"
#include "profile/restored_notice.h"
#include "scenes/advert_wiring.h"
#include "scenes/scene_data.h"
#include "scenes/service_objects.h"
#include "scenes/ui_builder.h"
#include "services/fb_initialized.h"
#include "services/interstitial.h"
#include "services/rewarded.h"

namespace starbore {

void BuildLoadingScene(engine::World& world) {
  // Created first: its creation step writes the profile every other object starts on.
  world.CreateObject("FirstLoading").AddComponent<FirstLoading>();
  // The name-keyed interface texts load with the first scene and serve every later one.
  world.CreateObject("Localization").AddComponent<Localization>();

  engine::Object& sound = world.CreateObject("SoundManager");
  auto& manager = sound.AddComponent<SoundManager>();
  // The settings' music switch finds the channel by this name.
  engine::Object& music = world.CreateObject("Audio Source Music", &sound);
  auto& music_channel = music.AddComponent<engine::AudioChannel>();
  music_channel.SetOutput("Music");
  music_channel.SetLoop(true);
  // The first track fades in from silence rather than fading an empty channel out first.
  music_channel.SetVolume(0);
  manager.AudioSourceMusic = &music_channel;
  // Four effect channels: a checkpoint, a pickup, a hit and a click can overlap.
  for (int i = 0; i < 4; ++i) {
    engine::Object& effect = world.CreateObject("Effect", &sound);
    auto& channel = effect.AddComponent<engine::AudioChannel>();
    channel.SetOutput("Sounds");
    manager.AudioSourceSounds.push_back(&channel);
  }
  sound.SetActive(false);

  // The outside services keep one object each for the whole app; they start here so that an
  // advert is loaded by the time the first run ends.
  world.CreateObject("Interstitial").AddComponent<Interstitial>().returns = GameAdvertReturns();
  world.CreateObject("Rewarded").AddComponent<Rewarded>().returns = GameAdvertReturns();
  world.CreateObject("FBInitialized").AddComponent<FBInitialized>();
  BuildServiceObjects(world);

  auto& loader = world.CreateObject("LoadScene").AddComponent<LoadScene>();
  loader.soundmanager = &sound;

  engine::Object& canvas = ui::Canvas(world, "Canvas", 0);
  // See-through: the renderer's space turns slowly behind the title.
  ui::Panel(world, canvas, "Backdrop", ui::Stretch(), {0.02f, 0.02f, 0.07f, 0.55f});
  ui::Text(world, canvas, "Title", ui::Box({0.5f, 0.55f}, {0, 0}, {1000, 220}), "Starbore", 150,
           {0.85f, 0.9f, 1, 1});
  ui::Text(world, canvas, "Subtitle", ui::Box({0.5f, 0.45f}, {0, 0}, {1000, 100}),
           "a ball in an endless tube", 48, {0.6f, 0.65f, 0.8f, 1});
  ui::FadeOverlay(world);

  // Above the fade, so it reads through the switch to the menu.
  engine::Object& notice = ui::Canvas(world, "RestoredNotice", 1100);
  engine::Image& box = ui::Panel(world, notice, "Box", ui::Box({0.5f, 0.2f}, {0, 0}, {960, 200}),
                                 {0.08f, 0.1f, 0.25f, 0.92f});
  auto& restored = notice.AddComponent<RestoredNotice>();
  restored.label =
      &ui::Text(world, box.object(), "Text", ui::Stretch({30, 20}), "", 44, {0.9f, 0.93f, 1, 1});
  auto& fade = notice.AddComponent<engine::Animator>();
  fade.unscaled_time = true;
  fade.states.push_back({"Hide",
                         0.8f,
                         false,
                         {{"Box", engine::AnimatedProperty::kAlpha, {{0, 0.92f}, {0.8f, 0}}},
                          {"Box/Text", engine::AnimatedProperty::kAlpha, {{0, 1}, {0.8f, 0}}}}});

  ApplySceneData(world, LoadSceneData(world, "scenes/loading"));
}

}  // namespace starbore
