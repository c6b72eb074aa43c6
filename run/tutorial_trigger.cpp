/*
 * Opens the tutorial window on its third message when the ball enters, then deactivates its own
 * object so that it does not fire again.
 */
#include "run/tutorial_trigger.h"

#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "run/piece_contact.h"
#include "run/tutorial.h"

namespace starbore {

ENGINE_DEFINE_CLASS(TutorialTrigger)
void TutorialTrigger::Bind(engine::ClassBinder<TutorialTrigger>& bind) {
  bind.Field("Tutorial", &TutorialTrigger::Tutorial);
}

void TutorialTrigger::Start() {
  if (world().prefs().GetInt("Tutorial") == 1)
    object().SetActive(false);
}

void TutorialTrigger::OnTriggerEnter(engine::Collider& other) {
  if (!IsBall(other))
    return;
  // The class name is qualified because the member called Tutorial hides it inside this class.
  starbore::Tutorial* window = Tutorial ? Tutorial->GetComponent<starbore::Tutorial>() : nullptr;
  if (!Needs("Tutorial", window, "Tutorial.angleLogo", window && window->angleLogo,
             "Tutorial.Message2", window && window->Message2, "Tutorial.Message3",
             window && window->Message3)) {
    return;
  }
  // Activation comes first because the window's OnEnable picks a message by its own count, which
  // could otherwise overrule the choice made below.
  Tutorial->SetActive(true);
  window->angleLogo->SetActive(false);
  window->Message2->SetActive(false);
  window->Message3->SetActive(true);
  object().SetActive(false);
}

}  // namespace starbore
