#include "profile/first_loading.h"

#include <string>

#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "language_sound/vibrator_wrapper.h"

namespace starbore {

ENGINE_DEFINE_CLASS(FirstLoading)
void FirstLoading::Bind(engine::ClassBinder<FirstLoading>& bind) {
  (void)bind;
}

void FirstLoading::Awake() {
  if (world().prefs().GetInt("FirstLoading") != 1)
    WriteDefaultProfile();
  ApplyGraphicsAndResolution();
  VibratorWrapper::Obtain(world());
  VibrationMy::Vibr(1);
}

void FirstLoading::WriteDefaultProfile() {
  // The order of writes is part of the profile's contract: other keys (the daily bonus, "Audio",
  // notification ids, comics, other balls) are never touched here.
  engine::PreferenceStore& prefs = world().prefs();
  prefs.SetString("Language", world().application().system_language() == "Russian" ? "RUS" : "ENG");
  prefs.SetInt("CurrentNumberLanguage", prefs.GetString("Language") == "RUS" ? 0 : 1);
  prefs.SetFloat("VolumeMusic", 1.0f);
  prefs.SetFloat("VolumeSounds", 1.0f);
  prefs.SetFloat("VolumeMaster", 1.0f);
  prefs.SetInt("CurrentResolution", -1);
  prefs.SetInt("Graphics", 1);
  prefs.SetInt("Width", world().screen().width());
  prefs.SetInt("Height", world().screen().height());
  prefs.SetInt("Health", 5);
  prefs.SetInt("Lvl", 0);
  prefs.SetInt("Money", 0);
  prefs.SetInt("TypeBall", 0);
  prefs.SetInt("GameControl", 0);
  prefs.SetInt("BuyBall0", 1);
  prefs.SetInt("Tutorial0", 0);
  prefs.SetInt("Tutorial1", 0);
  prefs.SetInt("FirstLoading", 1);
  prefs.SetInt("Rate", 0);
  prefs.SetInt("GamesToRate", 0);
}

void FirstLoading::ApplyGraphicsAndResolution() {
  engine::PreferenceStore& prefs = world().prefs();
  engine::Screen& screen = world().screen();
  if (prefs.GetInt("Graphics") == 0) {
    // Integer halves, truncated toward zero: 1081 gives 540.
    screen.SetResolution(screen.width() / 2, screen.height() / 2, true);
  }
  const int stored = prefs.GetInt("CurrentResolution");
  const auto& resolutions = screen.resolutions();
  const int count = static_cast<int>(resolutions.size());
  if (stored == -1) {
    // The last mode becomes the stored choice without being applied.
    prefs.SetInt("CurrentResolution", count - 1);
    return;
  }
  if (stored < 0 || stored >= count) {
    // Data restored from another device can name a mode this display does not have.
    world().log().Write("FirstLoading: stored resolution " + std::to_string(stored) +
                        " is not one of this display's " + std::to_string(count) +
                        " modes; keeping the current one");
    return;
  }
  screen.SetResolution(resolutions[stored].width, resolutions[stored].height, true);
}

}  // namespace starbore
