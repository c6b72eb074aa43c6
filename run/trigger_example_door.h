// One door of a barrier wall: a closed door bounces the ball and reports the touch to its wall.
#pragma once

#include "engine/core/class_binder.h"

namespace starbore {

class Controller;

class TriggerExampleDoor final : public engine::Behaviour {
  ENGINE_CLASS(TriggerExampleDoor, engine::Behaviour)
 public:
  bool badAnswer = false;              // a closed door; set by the wall when it starts
  engine::Ref<Controller> controller;  // set by the wall when it starts
  engine::Ref<engine::Object> Wall;    // the wall that owns this door

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace starbore
