/*
 * Gives the run 4 more seconds when the ball enters a capsule, then swaps the visible body for the
 * particle object and plays a sound placed at the ball.
 */
#include "run/trigger_capsule.h"

#include "language_sound/sound_manager.h"
#include "run/controller.h"
#include "run/piece_contact.h"

namespace starbore {

ENGINE_DEFINE_CLASS(TriggerCapsule)
void TriggerCapsule::Bind(engine::ClassBinder<TriggerCapsule>& bind) {
  bind.Field("controller", &TriggerCapsule::controller)
      .Field("audio", &TriggerCapsule::audio)
      .Field("capsule", &TriggerCapsule::capsule)
      .Field("Particle", &TriggerCapsule::Particle);
}

void TriggerCapsule::OnTriggerEnter(engine::Collider& other) {
  if (!IsBall(other))
    return;
  controller->timerLvl0 += 4;
  controller->BonusTime(4, false);
  SoundManager::PlaySoundsAt(audio, PanAtBall(*controller));
  if (Particle)
    Particle->SetActive(true);
  if (capsule)
    capsule->SetActive(false);
  // No flag remembers that the capsule was taken; with its trigger box left on, another entry
  // would add the 4 seconds again.
  SwitchOffBoxTrigger(object());
}

}  // namespace starbore
