/*
 * Carries levels between the sliders, the mixer and the preference store. OnEnable moves stored
 * values into the sliders, and the sliders' events bring them back through the three volume
 * methods, which set the mixer and store the value again. A slider that is not set is skipped in
 * both directions.
 */
#include "language_sound/change_slider_volume.h"

#include <cmath>

#include "engine/audio/audio_mixer.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"

namespace starbore {

ENGINE_DEFINE_CLASS(ChangeSliderVolume)
void ChangeSliderVolume::Bind(engine::ClassBinder<ChangeSliderVolume>& bind) {
  bind.Field("_sliderMusic", &ChangeSliderVolume::_sliderMusic)
      .Field("_sliderSounds", &ChangeSliderVolume::_sliderSounds)
      .Field("_sliderMaster", &ChangeSliderVolume::_sliderMaster)
      .Method("MasterVolume", &ChangeSliderVolume::MasterVolume)
      .Method("MusicVolume", &ChangeSliderVolume::MusicVolume)
      .Method("SoundsVolume", &ChangeSliderVolume::SoundsVolume)
      .StaticMethod("Decibels", &ChangeSliderVolume::Decibels);
}

float ChangeSliderVolume::Decibels(float level) {
  constexpr float kSilence = engine::AudioMixer::kSilenceDb;
  // Negated because every comparison with NaN is false, so NaN lands on silence along with 0 and
  // negative levels.
  if (!(level > 0))
    return kSilence;
  // 1 gives 0 dB, 0.5 about -6 and 0.1 gives -20; 0.00001 would give -100 and is raised to the
  // floor.
  return std::max(kSilence, 20.0f * std::log10(level));
}

namespace {

// Sets the slider and raises its event also when the value is already there, so the mixer and
// whatever shows the level follow the store every time the panel opens.
void Refresh(engine::Slider* slider, float stored) {
  if (!slider)
    return;
  const float before = slider->value();
  slider->SetValue(stored);
  // Compares what the slider held before and holds now, not the value asked for: if nothing moved,
  // the event is raised here by hand.
  if (slider->value() == before)
    slider->on_value_changed.Fire(slider->world(), before);
}

}  // namespace

void ChangeSliderVolume::OnEnable() {
  engine::PreferenceStore& prefs = world().prefs();
  Refresh(_sliderMusic.get(), prefs.GetFloat("VolumeMusic"));
  Refresh(_sliderSounds.get(), prefs.GetFloat("VolumeSounds"));
  Refresh(_sliderMaster.get(), prefs.GetFloat("VolumeMaster"));
}

void ChangeSliderVolume::MasterVolume() {
  if (!_sliderMaster)
    return;
  const float value = _sliderMaster->value();
  world().mixer().SetFloat("MasterVolume", Decibels(value));
  world().prefs().SetFloat("VolumeMaster", value);
}

void ChangeSliderVolume::MusicVolume() {
  if (!_sliderMusic)
    return;
  const float value = _sliderMusic->value();
  // Read on each call, so the refresh in OnEnable cannot bring muted music back either.
  const bool muted = world().prefs().GetInt("Audio") == 1;
  world().mixer().SetFloat("MusicVolume", muted ? engine::AudioMixer::kSilenceDb : Decibels(value));
  world().prefs().SetFloat("VolumeMusic", value);
}

void ChangeSliderVolume::SoundsVolume() {
  if (!_sliderSounds)
    return;
  const float value = _sliderSounds->value();
  // The mute flag is not consulted: EnabledAudio mutes effects through another mixer parameter,
  // "VolumeSounds", which here is only the name of the stored preference.
  world().mixer().SetFloat("SoundsVolume", Decibels(value));
  world().prefs().SetFloat("VolumeSounds", value);
}

}  // namespace starbore
