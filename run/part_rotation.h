// Turns a rotating obstacle or a barrier wall about its own z axis (the tube's axis); when the
// track builder hands it the controller, the speed is drawn at start from the run's speed.
#pragma once

#include "engine/core/class_binder.h"

namespace starbore {

class Controller;

class PartRotation final : public engine::Behaviour {
  ENGINE_CLASS(PartRotation, engine::Behaviour)
 public:
  engine::Ref<Controller> controller;
  float speedRotate = 0;  // degrees per second; drawn at start when `controller` is set

  void Start() override;
  void Update() override;
};

}  // namespace starbore
