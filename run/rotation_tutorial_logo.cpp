/*
 * Swings its object's roll back and forth, with toRight holding the direction and currentAngle the
 * position between frames. Unscaled time drives it.
 */
#include "run/rotation_tutorial_logo.h"

#include <algorithm>

#include "engine/core/world.h"

namespace starbore {

ENGINE_DEFINE_CLASS(RotationTutorialLogo)
void RotationTutorialLogo::Bind(engine::ClassBinder<RotationTutorialLogo>& bind) {
  bind.Field("speedRotation", &RotationTutorialLogo::speedRotation)
      .Field("maxAngle", &RotationTutorialLogo::maxAngle)
      .Field("objectTr", &RotationTutorialLogo::objectTr)
      .Field("currentAngle", &RotationTutorialLogo::currentAngle)
      .Field("toRight", &RotationTutorialLogo::toRight);
}

void RotationTutorialLogo::Start() {
  objectTr = &object();
}

void RotationTutorialLogo::Update() {
  const float step = speedRotation * world().time().unscaled_delta_time();
  if (toRight) {
    // The clamp lands exactly on maxAngle, which is what makes the equality test below work: at
    // 19.5 with a step of 1 and a limit of 20 the angle becomes 20 and the swing turns. maxAngle
    // must not be negative.
    currentAngle = std::clamp(currentAngle + step, -maxAngle, maxAngle);
    objectTr->node().SetRotation(engine::Quat::Euler({0, 0, currentAngle}));
    if (currentAngle == maxAngle)
      toRight = false;
  } else {
    currentAngle = std::clamp(currentAngle - step, -maxAngle, maxAngle);
    objectTr->node().SetRotation(engine::Quat::Euler({0, 0, currentAngle}));
    if (currentAngle == -maxAngle)
      toRight = true;
  }
}

}  // namespace starbore
