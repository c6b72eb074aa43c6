/*
 * Flips the stored "Audio" flag, moves two mixer parameters to match, then picks the picture from
 * the flag just stored. Start only shows the picture and leaves the mixer as it is.
 */
#include "language_sound/enabled_audio.h"

#include "engine/audio/audio_mixer.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "language_sound/change_slider_volume.h"

namespace starbore {

ENGINE_DEFINE_CLASS(EnabledAudio)
void EnabledAudio::Bind(engine::ClassBinder<EnabledAudio>& bind) {
  bind.Field("icon", &EnabledAudio::icon)
      .Field("active", &EnabledAudio::active)
      .Field("deactiv", &EnabledAudio::deactiv)
      .Method("Change", &EnabledAudio::Change);
}

void EnabledAudio::Start() {
  ShowIcon();
}

void EnabledAudio::ShowIcon() {
  if (icon)
    icon->sprite = world().prefs().GetInt("Audio") == 1 ? deactiv : active;
}

void EnabledAudio::Change() {
  engine::PreferenceStore& prefs = world().prefs();
  engine::AudioMixer& mixer = world().mixer();
  if (prefs.GetInt("Audio") == 1) {
    prefs.SetInt("Audio", 0);
    // Worked out from the store, since the slider may have moved during the mute: a stored 0.5
    // returns at about -6 dB.
    mixer.SetFloat("MusicVolume", ChangeSliderVolume::Decibels(prefs.GetFloat("VolumeMusic")));
    // The unit is decibels, so 0 is full level here, not silence.
    mixer.SetFloat("VolumeSounds", 0);
  } else {
    prefs.SetInt("Audio", 1);
    mixer.SetFloat("MusicVolume", engine::AudioMixer::kSilenceDb);
    mixer.SetFloat("VolumeSounds", engine::AudioMixer::kSilenceDb);
  }
  ShowIcon();
}

}  // namespace starbore
