/*
 * Bounces the ball and takes 2 seconds for each counted hit, and breaks the obstacle on the second
 * one. The enter flag holds off repeated contacts between hits.
 */
#include "run/trigger_stone.h"

#include "language_sound/sound_manager.h"
#include "run/controller.h"
#include "run/piece_contact.h"

namespace starbore {

ENGINE_DEFINE_CLASS(TriggerStone)
void TriggerStone::Bind(engine::ClassBinder<TriggerStone>& bind) {
  bind.Field("controller", &TriggerStone::controller)
      .Field("Part", &TriggerStone::Part)
      .Field("Particle", &TriggerStone::Particle)
      .Field("breakSound", &TriggerStone::breakSound)
      .Field("stop", &TriggerStone::stop)
      .Field("enter", &TriggerStone::enter)
      .Method("SetEnter", &TriggerStone::SetEnter);
}

void TriggerStone::OnTriggerEnter(engine::Collider& other) {
  if (!IsBall(other) || enter)
    return;
  controller->StopBall(false);
  ++stop;
  controller->timerLvl0 -= 2;
  controller->BonusTime(-2, false);
  // The first hit makes stop 1 and leaves the obstacle standing; the second makes it 2 and breaks
  // it, after 4 seconds lost in all.
  if (stop > 1) {
    if (Particle)
      Particle->SetActive(true);
    SoundManager::PlaySoundsAt(breakSound, PanAtBall(*controller));
    if (Part)
      Part->SetActive(false);
    SwitchOffBoxTrigger(object());
  }
  enter = true;
  // Re-arms the obstacle even if the ball has not left the trigger, so OnTriggerExit is not the
  // only way to clear the flag.
  Invoke("SetEnter", 0.5f);
}

void TriggerStone::OnTriggerExit(engine::Collider& other) {
  if (IsBall(other))
    enter = false;
}

void TriggerStone::SetEnter() {
  enter = false;
}

}  // namespace starbore
