/*
 * Counts a diamond through the run controller when the ball enters, then swaps the visible body
 * for the particle object and plays a sound placed at the ball.
 */
#include "run/trigger_money.h"

#include "language_sound/sound_manager.h"
#include "run/controller.h"
#include "run/piece_contact.h"

namespace starbore {

ENGINE_DEFINE_CLASS(TriggerMoney)
void TriggerMoney::Bind(engine::ClassBinder<TriggerMoney>& bind) {
  bind.Field("controller", &TriggerMoney::controller)
      .Field("audio", &TriggerMoney::audio)
      .Field("money", &TriggerMoney::money)
      .Field("Particle", &TriggerMoney::Particle);
}

void TriggerMoney::OnTriggerEnter(engine::Collider& other) {
  if (!IsBall(other))
    return;
  controller->AddMoney();
  SoundManager::PlaySoundsAt(audio, PanAtBall(*controller));
  if (Particle)
    Particle->SetActive(true);
  if (money)
    money->SetActive(false);
  // Nothing else marks the diamond as taken; with the box left on, another entry would count it
  // twice.
  SwitchOffBoxTrigger(object());
}

}  // namespace starbore
