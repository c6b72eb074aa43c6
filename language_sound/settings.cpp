/*
 * A pending screen mode and language, kept apart from the stored ones until the panel is
 * confirmed. Start loads the stored values, the Selected methods move only the pending index and
 * its label, and ApplyData either writes and applies the pending values or reloads the stored
 * ones. Volumes work the other way round: the store already has the new values, and the Original
 * fields keep those to return to. Three flags say which of these parts a panel has, and Start and
 * ApplyData test them before touching a part.
 */
#include "language_sound/settings.h"

#include <string>

#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "language_sound/localization.h"

namespace starbore {

ENGINE_DEFINE_CLASS(Settings)
void Settings::Bind(engine::ClassBinder<Settings>& bind) {
  bind.Field("ChangeResolution", &Settings::ChangeResolution)
      .Field("UsedResolutionText", &Settings::UsedResolutionText)
      .Field("CurrentResolutions", &Settings::CurrentResolutions)
      .Field("ChangeLanguage", &Settings::ChangeLanguage)
      .Field("ParentLang", &Settings::ParentLang)
      .Field("UsedLanguageText", &Settings::UsedLanguageText)
      .Field("AllLanguages", &Settings::AllLanguages)
      .Field("LanguageAbbreviation", &Settings::LanguageAbbreviation)
      .Field("CurrentNumberLanguage", &Settings::CurrentNumberLanguage)
      .Field("ChangeVolume", &Settings::ChangeVolume)
      .Field("_sliderMasterVolume", &Settings::_sliderMasterVolume)
      .Field("_sliderMusicVolume", &Settings::_sliderMusicVolume)
      .Field("_sliderSoundVolume", &Settings::_sliderSoundVolume)
      .Field("OriginalMasterVolume", &Settings::OriginalMasterVolume)
      .Field("OriginalMusicVolume", &Settings::OriginalMusicVolume)
      .Field("OriginalSoundVolume", &Settings::OriginalSoundVolume)
      .Method("SelectedResolution", &Settings::SelectedResolution)
      .Method("SelectedLanguage", &Settings::SelectedLanguage)
      .Method("ApplyData", &Settings::ApplyData);
}

void Settings::Start() {
  engine::PreferenceStore& prefs = world().prefs();
  if (ChangeResolution) {
    // The list has to be loaded before ShowResolution runs, because ResolutionChosen checks the
    // index against it.
    AllResolutions = world().screen().resolutions();
    CurrentResolutions = prefs.GetInt("CurrentResolution");
    ShowResolution();
  }
  if (ChangeLanguage) {
    CurrentNumberLanguage = StoredLanguage();
    ShowLanguage();
  }
  if (ChangeVolume) {
    OriginalMusicVolume = prefs.GetFloat("VolumeMusic");
    OriginalSoundVolume = prefs.GetFloat("VolumeSounds");
    OriginalMasterVolume = prefs.GetFloat("VolumeMaster");
  }
}

// An empty list makes this false for any index. It guards the places where AllResolutions is
// indexed with CurrentResolutions.
bool Settings::ResolutionChosen() const {
  return CurrentResolutions >= 0 && CurrentResolutions < static_cast<int>(AllResolutions.size());
}

void Settings::ShowResolution() {
  if (!UsedResolutionText)
    return;
  // With no entry chosen (an empty list, or a stored index the display does not have), the
  // chooser shows the screen as it is, which is what confirming leaves it at.
  const engine::Resolution shown =
      ResolutionChosen() ? AllResolutions[static_cast<std::size_t>(CurrentResolutions)]
                         : engine::Resolution{world().screen().width(), world().screen().height()};
  UsedResolutionText->SetText(std::to_string(shown.width) + " x " + std::to_string(shown.height));
}

// With 5 modes `last` is 4: a stored index of 9 moves to 4 whichever way the step goes, and -1
// moves to 0. Inside the list a step past either end changes nothing.
void Settings::SelectedResolution(bool Next) {
  const int last = static_cast<int>(AllResolutions.size()) - 1;
  if (last >= 0 && !ResolutionChosen()) {
    // From outside the list a step lands on its nearer end.
    CurrentResolutions = CurrentResolutions < 0 ? 0 : last;
  } else if (Next && CurrentResolutions < last) {
    ++CurrentResolutions;
  } else if (!Next && CurrentResolutions > 0) {
    --CurrentResolutions;
  }
  ShowResolution();
}

// The stored position wins while it fits AllLanguages. Otherwise the stored code is looked up, and
// 0 is the answer when that matches nothing. With no languages the result is still 0, so
// ShowLanguage and ApplyData check the index against their list before using it.
int Settings::StoredLanguage() const {
  const int count = static_cast<int>(AllLanguages.size());
  const int stored = world().prefs().GetInt("CurrentNumberLanguage");
  if (stored >= 0 && stored < count)
    return stored;
  const std::string code = world().prefs().GetString("Language");
  int matching = 0;
  // The second bound keeps the result inside AllLanguages when there are more codes than names.
  // The loop runs on after a match, so of two equal codes the later one counts.
  for (int i = 0; i < static_cast<int>(LanguageAbbreviation.size()) && i < count; ++i) {
    if (LanguageAbbreviation[static_cast<std::size_t>(i)] == code)
      matching = i;
  }
  world().log().Write("Settings: stored language position " + std::to_string(stored) +
                      " is not in the list of " + std::to_string(count) + "; showing " +
                      std::to_string(matching) + ", the stored \"" + code + "\"");
  return matching;
}

void Settings::ShowLanguage() {
  // A negative number becomes a very large unsigned one, so the single comparison below rejects
  // both ends.
  const auto index = static_cast<std::size_t>(CurrentNumberLanguage);
  if (UsedLanguageText && index < AllLanguages.size())
    UsedLanguageText->SetText(AllLanguages[index]);
}

void Settings::SelectedLanguage(bool Next) {
  const int count = static_cast<int>(AllLanguages.size());
  // Adding count - 1 steps back without going below zero: with 3 languages, 0 becomes (0 + 2) % 3
  // = 2. The test keeps the remainder from dividing by zero.
  if (count > 0)
    CurrentNumberLanguage = (CurrentNumberLanguage + (Next ? 1 : count - 1)) % count;
  ShowLanguage();
}

void Settings::ApplyData(bool Apply) {
  engine::PreferenceStore& prefs = world().prefs();
  if (Apply) {
    if (ChangeResolution) {
      if (ResolutionChosen()) {
        // Compared before the next line overwrites the stored index; after it the two would be
        // equal and a new choice could not be told from an old one.
        const bool chosen_now = CurrentResolutions != prefs.GetInt("CurrentResolution");
        prefs.SetInt("CurrentResolution", CurrentResolutions);
        const engine::Resolution& mode =
            AllResolutions[static_cast<std::size_t>(CurrentResolutions)];
        // A mode the player has just chosen switches a desktop window to it at once; confirming
        // the panel for another setting (the language) leaves the window as it is, and the
        // mode is the one full screen uses.
        if (chosen_now)
          world().screen().ChooseResolution(mode.width, mode.height, true);
        else
          world().screen().SetResolution(mode.width, mode.height, true);
      } else {
        world().log().Write("Settings: no display mode chosen (" +
                            std::to_string(AllResolutions.size()) +
                            " listed); the screen stays as it is");
      }
    }
    if (ChangeLanguage) {
      const auto index = static_cast<std::size_t>(CurrentNumberLanguage);
      // Checked against the codes and not the names: a language without a code is neither stored
      // nor applied.
      if (index < LanguageAbbreviation.size()) {
        // Position and code are stored together, which lets StoredLanguage fall back on the code
        // if the position no longer fits the list.
        prefs.SetInt("CurrentNumberLanguage", CurrentNumberLanguage);
        prefs.SetString("Language", LanguageAbbreviation[index]);
        Localization::ChangeLanguage(ParentLang);
      }
    }
    if (ChangeVolume) {
      // The store already holds the moved values, so confirming only makes them the point that a
      // later cancel returns to.
      OriginalMusicVolume = prefs.GetFloat("VolumeMusic");
      OriginalSoundVolume = prefs.GetFloat("VolumeSounds");
      OriginalMasterVolume = prefs.GetFloat("VolumeMaster");
    }
    return;
  }
  // Cancelling reloads the choosers from the store just as Start does, which drops the pending
  // indices.
  if (ChangeResolution) {
    CurrentResolutions = prefs.GetInt("CurrentResolution");
    ShowResolution();
  }
  if (ChangeLanguage) {
    CurrentNumberLanguage = StoredLanguage();
    ShowLanguage();
  }
  if (ChangeVolume) {
    // Each slider's event stores the value and sets its mixer level again.
    if (_sliderMasterVolume)
      _sliderMasterVolume->SetValue(OriginalMasterVolume);
    if (_sliderMusicVolume)
      _sliderMusicVolume->SetValue(OriginalMusicVolume);
    if (_sliderSoundVolume)
      _sliderSoundVolume->SetValue(OriginalSoundVolume);
  }
}

}  // namespace starbore
