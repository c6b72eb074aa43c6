#include "profile/rate_game.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"

namespace starbore {

ENGINE_DEFINE_CLASS(RateGame)
void RateGame::Bind(engine::ClassBinder<RateGame>& bind) {
  bind.Field("StorePage", &RateGame::StorePage)
      .Method("CloseRate", &RateGame::CloseRate)
      .Method("Rate", &RateGame::Rate)
      .Method("NeverRate", &RateGame::NeverRate);
}

void RateGame::CloseRate() {
  engine::PreferenceStore& prefs = world().prefs();
  const int stage = prefs.GetInt("Rate");
  // A close control used again before its panel hides: the prompt is over already.
  if (stage >= kDone)
    return;
  // A stage below 0 is no stage the game writes; it counts as none.
  const int next = std::max(stage, 0) + 1;
  prefs.SetInt("Rate", next);
  prefs.SetInt("GamesToRate", kRunsAfterClose[static_cast<std::size_t>(next)]);
}

void RateGame::Rate() {
  world().prefs().SetInt("Rate", kDone);
  world().application().OpenUrl(StorePage);
}

void RateGame::NeverRate() {
  world().prefs().SetInt("Rate", kDone);
}

}  // namespace starbore
