/*
 * Reacts to a tagged collider entering the gate: plays the sound, credits the run's Controller,
 * records the tutorial, then disables the gate's box and shows the effect. Other tags leave the
 * gate untouched.
 */
#include "run/check_point.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/prefs/preference_store.h"
#include "language_sound/sound_manager.h"

namespace starbore {

ENGINE_DEFINE_CLASS(CheckPoint)
void CheckPoint::Bind(engine::ClassBinder<CheckPoint>& bind) {
  bind.Field("controller", &CheckPoint::controller)
      .Field("goodAnsver", &CheckPoint::goodAnsver)
      .Field("Particle", &CheckPoint::Particle);
}

void CheckPoint::OnTriggerEnter(engine::Collider& other) {
  const std::string& tag = other.object().tag();
  if (tag != "Player" && tag != "TestGame")
    return;
  SoundManager::PlaySounds(goodAnsver);
  controller->timerLvl0 += 12;
  controller->BonusTime(12, true);
  // Controller::Start reads this key to set tutorial for later runs.
  world().prefs().SetInt("Tutorial0", 1);
  for (const auto& component : object().components()) {
    auto* collider = dynamic_cast<engine::Collider*>(component.get());
    // Only the first box collider is switched off; colliders of other shapes stay enabled.
    if (collider && collider->shape == engine::Collider::Shape::kBox) {
      collider->SetEnabled(false);
      break;
    }
  }
  Particle->SetActive(true);
}

}  // namespace starbore
