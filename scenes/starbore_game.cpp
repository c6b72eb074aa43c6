/*
 * Fills a world with what the game needs before a scene can open: component classes, the mixer
 * layout, audio clips and the builders of the three scenes. The class registry is reached through
 * static calls and belongs to no single world, while the mixer, the clips and the scenes are set
 * on the world passed in. The short form of InstallGame only picks the shared clips and hands over
 * to the long form, which does the work in a fixed order. Nothing is built or played here; the
 * scene builders are stored by name and run when a scene is opened.
 */
#include "scenes/starbore_game.h"

#include <memory>
#include <vector>

#include "backdrop/asteroid_belt.h"
#include "backdrop/asteroid_belt_orbit.h"
#include "backdrop/camera_constant_width.h"
#include "backdrop/fps.h"
#include "backdrop/gui_controls.h"
#include "backdrop/intensity_control.h"
#include "backdrop/looping_sprite.h"
#include "backdrop/orbit_2d.h"
#include "backdrop/parralax_item.h"
#include "backdrop/shield_pulse.h"
#include "backdrop/star_flickering.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/world.h"
#include "engine/engine_classes.h"
#include "language_sound/accessibility_menu.h"
#include "language_sound/change_slider_volume.h"
#include "language_sound/enabled_audio.h"
#include "language_sound/langs.h"
#include "language_sound/localization.h"
#include "language_sound/music/game_audio.h"
#include "language_sound/open_url.h"
#include "language_sound/press_button.h"
#include "language_sound/set_wight.h"
#include "language_sound/setting_menu.h"
#include "language_sound/settings.h"
#include "language_sound/sound_manager.h"
#include "language_sound/translation.h"
#include "language_sound/vibrator_wrapper.h"
#include "profile/ball_shop_scroll.h"
#include "profile/blackout.h"
#include "profile/daily_bonus.h"
#include "profile/first_loading.h"
#include "profile/load_scene.h"
#include "profile/menu.h"
#include "profile/rate_game.h"
#include "profile/restored_notice.h"
#include "run/anim_money.h"
#include "run/auto_destroy.h"
#include "run/burst_animation.h"
#include "run/check_point.h"
#include "run/controller.h"
#include "run/example_wall.h"
#include "run/part_rotation.h"
#include "run/pause.h"
#include "run/rotate_object.h"
#include "run/rotation_tutorial_logo.h"
#include "run/run_feedback.h"
#include "run/run_recorder.h"
#include "run/trigger_capsule.h"
#include "run/trigger_example_door.h"
#include "run/trigger_money.h"
#include "run/trigger_stone.h"
#include "run/tutorial.h"
#include "run/tutorial_trigger.h"
#include "scenes/game_scene.h"
#include "scenes/loading_scene.h"
#include "scenes/menu_scene.h"
#include "services/analytics.h"
#include "services/fb_initialized.h"
#include "services/interstitial.h"
#include "services/leaderboard.h"
#include "services/leaderboard_board.h"
#include "services/login_services.h"
#include "services/player_name.h"
#include "services/push.h"
#include "services/rewarded.h"
#include "services/share.h"
#include "services/show_admob_ads.h"

namespace starbore {
namespace {

// The game's mixer: the master stage, music, and effects with two stages (the settings slider
// and the mute switch each own one).
engine::AudioMixerDesc GameMixer() {
  // Each row gives a group, the group it feeds and the names of its volume stages. Music and
  // Sounds both feed Master, so MasterVolume acts on them together. Sounds has two stages so that
  // muting does not overwrite the level set by the slider. Their names, SoundsVolume and
  // VolumeSounds, differ only in word order and are easily swapped.
  return {{{"Master", "", {"MasterVolume"}},
           {"Music", "Master", {"MusicVolume"}},
           {"Sounds", "Master", {"SoundsVolume", "VolumeSounds"}}}};
}

}  // namespace

// Takes no world, because the registry is shared: a program that installs the game into two worlds
// runs this twice, so adding a class again has to stay harmless. A new component class of the game
// needs an entry in one of the lists below; which list it goes into makes no difference, as all
// three end in the same Add call.
void RegisterGameClasses() {
  engine::RegisterEngineClasses();
  // The lists hold pointers because an initializer_list cannot hold references. Each address is
  // that of the object StaticClass returns by reference, so no ClassInfo is copied on the way to
  // the registry.
  for (const engine::ClassInfo* cls :
       {&FirstLoading::StaticClass(), &LoadScene::StaticClass(), &Blackout::StaticClass(),
        &Menu::StaticClass(), &BallShopScroll::StaticClass(), &DailyBonus::StaticClass(),
        &RateGame::StaticClass(), &SoundManager::StaticClass(), &VibratorWrapper::StaticClass(),
        &VibrationMy::StaticClass(), &Controller::StaticClass(), &CheckPoint::StaticClass(),
        &RestoredNotice::StaticClass(), &Langs::StaticClass()}) {
    engine::ClassRegistry::Add(*cls);
  }
  // Interface helpers, the run's pieces and windows, and the outside services.
  for (const engine::ClassInfo* cls : {&PressButton::StaticClass(),
                                       &SetWight::StaticClass(),
                                       &OpenURL::StaticClass(),
                                       &Localization::StaticClass(),
                                       &LocalizationForText::StaticClass(),
                                       &Translation::StaticClass(),
                                       &Settings::StaticClass(),
                                       &ChangeSliderVolume::StaticClass(),
                                       &SettingMenu::StaticClass(),
                                       &EnabledAudio::StaticClass(),
                                       &AccessibilityMenu::StaticClass(),
                                       &ExampleWall::StaticClass(),
                                       &TriggerExampleDoor::StaticClass(),
                                       &TriggerStone::StaticClass(),
                                       &TriggerCapsule::StaticClass(),
                                       &TriggerMoney::StaticClass(),
                                       &PartRotation::StaticClass(),
                                       &AutoDestroy::StaticClass(),
                                       &AnimMoney::StaticClass(),
                                       &BurstAnimation::StaticClass(),
                                       &RunFeedback::StaticClass(),
                                       &RunRecorder::StaticClass(),
                                       &RotateObject::StaticClass(),
                                       &Tutorial::StaticClass(),
                                       &TutorialTrigger::StaticClass(),
                                       &RotationTutorialLogo::StaticClass(),
                                       &Pause::StaticClass(),
                                       &Interstitial::StaticClass(),
                                       &Rewarded::StaticClass(),
                                       &FBInitialized::StaticClass(),
                                       &Share::StaticClass(),
                                       &ShowAdMobADS::StaticClass(),
                                       &LoginServices::StaticClass(),
                                       &Leaderboard::StaticClass(),
                                       &LeaderboardBoard::StaticClass(),
                                       &Analytics::StaticClass(),
                                       &Push::StaticClass(),
                                       &PlayerName::StaticClass()}) {
    engine::ClassRegistry::Add(*cls);
  }
  // The space backdrop.
  for (const engine::ClassInfo* cls :
       {&AsteroidBelt::StaticClass(), &AsteroidBeltOrbit::StaticClass(), &Orbit2D::StaticClass(),
        &ParralaxItem::StaticClass(), &StarFlickering::StaticClass(), &LoopingSprite::StaticClass(),
        &ShieldPulse::StaticClass(), &GUIControls::StaticClass(), &IntensityControl::StaticClass(),
        &CameraConstantWidth::StaticClass(), &FPS::StaticClass()}) {
    engine::ClassRegistry::Add(*cls);
  }
}

// Delegates to the overload below, so both forms install the same classes, mixer and scenes and
// differ only in the clips.
void InstallGame(engine::World& world) {
  InstallGame(world, music::GameAudio());
}

// The span owns nothing, so the caller's array has to stay alive for the length of the call. An
// empty span is accepted: the loop adds no clips, and the mixer and scenes are still set up.
void InstallGame(engine::World& world,
                 std::span<const std::shared_ptr<const engine::AudioClip>> sounds) {
  // Done here as well as being callable alone, so an entry point that only calls InstallGame still
  // has the classes registered before a scene is built.
  RegisterGameClasses();
  world.ConfigureMixer(GameMixer());
  for (const auto& clip : sounds)
    world.assets().Add(clip);
  // The builders are passed as functions and not called, so registering costs no scene
  // construction. The names are the keys by which scenes are opened later; kFirstScene, "Loading",
  // has to match one of them or the entry points would have nothing to start with.
  world.RegisterScene(kLoadingScene, BuildLoadingScene);
  world.RegisterScene(kMenuScene, BuildMenuScene);
  world.RegisterScene(kGameScene, BuildGameScene);
}

}  // namespace starbore
