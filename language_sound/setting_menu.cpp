/*
 * Four two-state switches kept in step with the stored preferences. A press handler writes its
 * preference first and then has ShowFaces redraw the four switches from the store, so the faces
 * follow the stored values and not the argument. Effects outside the panel, such as the music
 * channel or the screen size, come after that. Where a handler plays the click, it does so last,
 * with the new value already stored.
 */
#include "language_sound/setting_menu.h"

#include "engine/audio/audio_channel.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "language_sound/sound_manager.h"

namespace starbore {

ENGINE_DEFINE_CLASS(SettingMenu)
void SettingMenu::Bind(engine::ClassBinder<SettingMenu>& bind) {
  bind.Field("gameControl", &SettingMenu::gameControl)
      .Field("soundSetting", &SettingMenu::soundSetting)
      .Field("musicSetting", &SettingMenu::musicSetting)
      .Field("graphicSetting", &SettingMenu::graphicSetting)
      .Field("clickSound", &SettingMenu::clickSound)
      .Method("SelGameControl", &SettingMenu::SelGameControl)
      .Method("SelSoundSetting", &SettingMenu::SelSoundSetting)
      .Method("SelMusicSetting", &SettingMenu::SelMusicSetting)
      .Method("SelGraphicSetting", &SettingMenu::SelGraphicSetting);
}

void SettingMenu::Start() {
  ShowFaces();
}

// A face is active when "is it face 0" equals `first`: true gives on, off and false gives off, on.
// Empty references are skipped.
void SettingMenu::Show(const Faces& faces, bool first) {
  for (std::size_t i = 0; i < faces.size(); ++i) {
    if (engine::Object* face = faces[i].get())
      face->SetActive((i == 0) == first);
  }
}

void SettingMenu::ShowFaces() {
  const engine::PreferenceStore& prefs = world().prefs();
  Show(gameControl, prefs.GetInt("GameControl") == 0);
  Show(soundSetting, prefs.GetFloat("VolumeSounds") != 0.0f);
  Show(musicSetting, prefs.GetFloat("VolumeMusic") != 0.0f);
  Show(graphicSetting, prefs.GetInt("Graphics") != 0);
}

void SettingMenu::SelGameControl(int i) {
  world().prefs().SetInt("GameControl", i);
  ShowFaces();
  SoundManager::PlaySounds(clickSound);
}

void SettingMenu::SelSoundSetting(float i) {
  world().prefs().SetFloat("VolumeSounds", i);
  ShowFaces();
  SoundManager::PlaySounds(clickSound);
}

void SettingMenu::SelMusicSetting(float i) {
  world().prefs().SetFloat("VolumeMusic", i);
  ShowFaces();
  // The channel is found by object name on each press. If the object or its component is absent,
  // the preference and faces have still changed.
  if (engine::Object* music = world().Find("Audio Source Music")) {
    if (auto* channel = music->GetComponent<engine::AudioChannel>()) {
      // Enabling comes before Play, so the channel is already on when it is told to start.
      channel->SetEnabled(i != 0);
      if (i != 0)
        channel->Play();
    }
  }
  SoundManager::PlaySounds(clickSound);
}

void SettingMenu::SelGraphicSetting(int i) {
  engine::PreferenceStore& prefs = world().prefs();
  prefs.SetInt("Graphics", i);
  ShowFaces();
  engine::Screen& screen = world().screen();
  if (i != 0)
    screen.SetResolution(prefs.GetInt("Width"), prefs.GetInt("Height"), true);
  else
    screen.SetResolution(screen.width() / 2, screen.height() / 2, true);
}

}  // namespace starbore
