// The settings panel's choosers and volume sliders, confirmed or dropped as a whole: a screen
// resolution from the display's own list, a language, and the master, music and effect volumes
// (which the sliders store as they move; cancelling sets them back).
#pragma once

#include <string>
#include <vector>

#include "engine/core/class_binder.h"
#include "engine/core/screen.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"

namespace starbore {

class Settings final : public engine::Behaviour {
  ENGINE_CLASS(Settings, engine::Behaviour)
 public:
  bool ChangeResolution = false;
  engine::Ref<engine::Label> UsedResolutionText;

  bool ChangeLanguage = false;
  engine::Ref<engine::Object> ParentLang;  // the name-keyed labels below it follow the language
  engine::Ref<engine::Label> UsedLanguageText;
  std::vector<std::string> AllLanguages;          // display names
  std::vector<std::string> LanguageAbbreviation;  // "RUS" first, then "ENG": the stored codes

  bool ChangeVolume = false;
  engine::Ref<engine::Slider> _sliderMasterVolume;
  engine::Ref<engine::Slider> _sliderMusicVolume;
  engine::Ref<engine::Slider> _sliderSoundVolume;

  // The next (true) or previous entry of the display's list; stops at both ends. Stored and
  // applied only by ApplyData.
  void SelectedResolution(bool Next);
  // The next or previous language, wrapping around.
  void SelectedLanguage(bool Next);
  // True: stores and applies the choices and makes the current volumes the confirmed ones.
  // False: puts the choosers back on the stored values and the sliders on the confirmed volumes.
  void ApplyData(bool Apply);

  void Start() override;

 private:
  void ShowResolution();
  void ShowLanguage();
  // The stored language index, or the index of the stored code when that one is out of the list.
  int StoredLanguage() const;
  bool ResolutionChosen() const;

  std::vector<engine::Resolution> AllResolutions;
  int CurrentResolutions = 0;
  int CurrentNumberLanguage = 0;
  float OriginalMasterVolume = 0;
  float OriginalMusicVolume = 0;
  float OriginalSoundVolume = 0;
};

}  // namespace starbore
