/*
 * Tells the player that the stored profile was not loaded as saved. Start either destroys the
 * object or picks one of four texts by load outcome and language. Update then adds up real time,
 * plays Hide once after showSeconds and destroys the object a second later.
 */
#include "profile/restored_notice.h"

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"

namespace starbore {

ENGINE_DEFINE_CLASS(RestoredNotice)
void RestoredNotice::Bind(engine::ClassBinder<RestoredNotice>& bind) {
  bind.Field("label", &RestoredNotice::label)
      .Field("restoredText", &RestoredNotice::restoredText)
      .Field("restoredTextRussian", &RestoredNotice::restoredTextRussian)
      .Field("freshText", &RestoredNotice::freshText)
      .Field("freshTextRussian", &RestoredNotice::freshTextRussian)
      .Field("showSeconds", &RestoredNotice::showSeconds);
}

void RestoredNotice::Start() {
  engine::PreferenceStore& prefs = world().prefs();
  const engine::PreferenceLoadOutcome outcome = prefs.load_outcome();
  // Without a label there is nothing to write the text to, so the notice goes just as after a
  // normal load.
  if (outcome == engine::PreferenceLoadOutcome::kAsSaved || !label) {
    world().Destroy(object());
    return;
  }
  world().KeepAcrossScenes(object());
  const bool russian = prefs.GetString("Language") == "RUS";
  if (outcome == engine::PreferenceLoadOutcome::kFromLastGood)
    label->text = russian ? restoredTextRussian : restoredText;
  else
    label->text = russian ? freshTextRussian : freshText;
}

void RestoredNotice::Update() {
  // Unscaled time lets the notice run out even while the game clock is stopped.
  shown_ += world().time().unscaled_delta_time();
  if (!hiding_ && shown_ >= showSeconds) {
    hiding_ = true;
    if (auto* animator = GetComponent<engine::Animator>())
      animator->Play("Hide");
  }
  // The fade takes under a second; then the notice is gone for the rest of the launch.
  if (hiding_ && shown_ >= showSeconds + 1)
    world().Destroy(object());
}

}  // namespace starbore
