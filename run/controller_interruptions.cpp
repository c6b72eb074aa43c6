// What stops the run clock: the tutorial messages, the comic after checkpoint 60 and the pause
// window. The tutorial and the comic go through playcomix; the pause window drives the clock.
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "language_sound/press_button.h"
#include "language_sound/sound_manager.h"
#include "run/controller.h"
#include "run/pause.h"
#include "run/run_recorder.h"
#include "run/tutorial.h"

namespace starbore {

bool Controller::TutorialDue() const {
  return !tutorial && world().prefs().GetInt("Tutorial0") != 1;
}

void Controller::OfferTutorialPoints() {
  engine::PreferenceStore& prefs = world().prefs();
  const float z = sphereTr->node().position().z;
  if (!tutorial && z > 10 && !tutorialcheck[1]) {
    if (prefs.GetInt("Tutorial0") != 1)
      Invoke("Tutorial", 0.3f);
    tutorialcheck[1] = true;
  }
  if (wall && !tutorial && checkpointQuantity == 1 && wall->node().position().z - z < 10 &&
      !tutorialcheck[2]) {
    if (prefs.GetInt("Tutorial0") != 1)
      Invoke("Tutorial", 0.3f);
    tutorialcheck[2] = true;
  }
}

void Controller::Tutorial() {
  if (!Needs("tutorialGo", tutorialGo))
    return;
  // While the window still plays its closing, opening it again would be undone by its own
  // pending deactivation, leaving the clock at 0 with no message to close: wait for it.
  auto* window = tutorialGo->GetComponent<starbore::Tutorial>();
  if (window && window->IsInvoking("DeactGo")) {
    Invoke("Tutorial", 0.3f);
    return;
  }
  // The scene's tutorial trigger also uses up messages; with none left the window could not be
  // closed and the clock would stay at 0.
  if (window && window->currentMessage > 2)
    return;
  tutorialGo->SetActive(true);
  playcomix = 0;
}

void Controller::ClosedTutorial() {
  if (!Needs("tutorialGo", tutorialGo))
    return;
  auto* window = tutorialGo->GetComponent<starbore::Tutorial>();
  auto* animator = tutorialGo->GetComponent<engine::Animator>();
  if (!Needs("tutorialGo", window && window->button && animator))
    return;
  window->button->object().SetActive(false);
  animator->Play("Hide");
  window->DestroyTutorial();
  playcomix = 1;
}

void Controller::GoComix_2() {
  if (!Needs("Comix", Comix.size() >= 2 && Comix[1]))
    return;
  Comix[1]->SetActive(true);
}

void Controller::ClosedComix(int i) {
  const RunRecorder::OutsideCall outside(engine::RunEventKind::kComicClosed, i);
  // The page comes from a control's binding (or a script): only the pages there are can close.
  if (i < 0 || i >= static_cast<int>(Comix.size()) || !Needs("Comix", Comix[i]))
    return;
  engine::PreferenceStore& prefs = world().prefs();
  Comix[i]->SetActive(false);
  prefs.SetInt("Comix" + std::to_string(i), 1);
  lookcomix1 = prefs.GetInt("Comix1") == 1;
  playcomix = 1;
  SoundManager::ChangeMusicVoid(RandomRunMusic(), false, true);
  if (TutorialDue())
    Invoke("Tutorial", 0.3f);
}

void Controller::Pause(bool pause) {
  const RunRecorder::OutsideCall outside(engine::RunEventKind::kPause, pause ? 1 : 0);
  if (!Needs("PauseWindows", PauseWindows && PauseWindows->GetComponent<starbore::Pause>()))
    return;
  // No pausing while a tutorial message or the comic holds the clock, nor after the run's end.
  if (pause && !gameOver && playcomix == 2) {
    starbore::Pause* window = PauseWindows->GetComponent<starbore::Pause>();
    // A window still closing from the last resume is active already: activating it again would
    // do nothing and leave the run going while the app is paused, so it is opened afresh.
    if (PauseWindows->active_self() && window->upTime) {
      window->OnEnable();
    } else {
      PauseWindows->SetActive(true);
    }
  } else if (playcomix == 2)
    PauseWindows->GetComponent<starbore::Pause>()->DestroyPause();
}

}  // namespace starbore
