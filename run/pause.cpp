/*
 * Stops and restarts a run smoothly by moving the controller's time scale between 1 and 0.
 * Enabling the window or calling DestroyPause only picks a direction through the two flags and
 * plays an animation; Update then does the easing frame by frame. Its step is real time, so the
 * pace of the easing does not depend on the clock being eased.
 */
#include "run/pause.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "run/controller.h"
#include "run/run_recorder.h"

namespace starbore {

ENGINE_DEFINE_CLASS(Pause)
void Pause::Bind(engine::ClassBinder<Pause>& bind) {
  bind.Field("downTime", &Pause::downTime)
      .Field("upTime", &Pause::upTime)
      .Field("controller", &Pause::controller)
      .Method("DestroyPause", &Pause::DestroyPause)
      .Method("setAcriv", &Pause::setAcriv);
}

void Pause::OnEnable() {
  if (!Needs("Animator", GetComponent<engine::Animator>()))
    return;
  // A close still pending from an earlier resume must not shut the window opened now.
  CancelInvoke("setAcriv");
  downTime = true;
  upTime = false;
  GetComponent<engine::Animator>()->Play("AnimPause");
}

void Pause::DestroyPause() {
  const RunRecorder::OutsideCall outside(engine::RunEventKind::kResume);
  if (!Needs("Animator", GetComponent<engine::Animator>()))
    return;
  GetComponent<engine::Animator>()->Play("AnimPause_false");
  // Needed when the window closes with the clock already at 1: Update then skips its upward branch
  // and would not deactivate the window.
  Invoke("setAcriv", 1.1f);
  downTime = false;
  upTime = true;
}

void Pause::setAcriv() {
  object().SetActive(false);
}

void Pause::Update() {
  if (!Needs("controller", controller))
    return;
  const float step = world().time().unscaled_delta_time();
  float& clock = controller->timeScale;
  if (downTime && clock > 0) {
    // The clamp ends exactly on 0: 0.01 less a step of 0.016 gives 0, not a negative time scale.
    clock = std::clamp(clock - step, 0.0f, 1.0f);
    if (clock <= 0)
      downTime = false;
    return;
  }
  if (upTime && clock < 1) {
    clock = std::clamp(clock + step, 0.0f, 1.0f);
    if (clock >= 1) {
      upTime = false;
      object().SetActive(false);
    }
  }
}

}  // namespace starbore
