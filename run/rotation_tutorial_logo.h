// The steering logo of the tutorial window: swings in real time between -maxAngle and maxAngle
// degrees of roll, left first, also while the run clock stands still.
#pragma once

#include "engine/core/class_binder.h"

namespace starbore {

class RotationTutorialLogo final : public engine::Behaviour {
  ENGINE_CLASS(RotationTutorialLogo, engine::Behaviour)
 public:
  float speedRotation = 0;  // degrees per second
  float maxAngle = 0;       // degrees

  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::Object> objectTr;
  float currentAngle = 0;  // degrees
  bool toRight = false;
};

}  // namespace starbore
