// Connects the master, music and sound-effect sliders to the mixer and the preference store:
// each slider's value-changed event calls its operation, which sets the mixer level in decibels
// and stores the value. Enabling the panel sets the sliders from the store and raises each
// slider's event, also for a value that was already there, which re-applies every level.
#pragma once

#include "engine/core/class_binder.h"
#include "engine/ui/slider.h"

namespace starbore {

class ChangeSliderVolume final : public engine::Behaviour {
  ENGINE_CLASS(ChangeSliderVolume, engine::Behaviour)
 public:
  // The mixer level of a setting from 0 to 1: 20 log10(level), never below the -80 dB of
  // silence; 0 (and anything below or not a number) is silence rather than minus infinity.
  static float Decibels(float level);

  engine::Ref<engine::Slider> _sliderMusic;
  engine::Ref<engine::Slider> _sliderSounds;
  engine::Ref<engine::Slider> _sliderMaster;

  void MasterVolume();
  // While the mute switch holds the music silent ("Audio" 1) the value is stored and the mixer
  // stays at silence; unmuting applies it.
  void MusicVolume();
  void SoundsVolume();

  void OnEnable() override;
};

}  // namespace starbore
