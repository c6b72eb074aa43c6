// A single body orbiting a pivot: turns its own direction transform a little each frame and sits
// at the radius it had when it was made, along that transform's right direction. The direction
// transform keeps the accumulated angle, so it belongs to this body alone.
#pragma once

#include "engine/core/class_binder.h"

namespace starbore {

class Orbit2D final : public engine::Behaviour {
  ENGINE_CLASS(Orbit2D, engine::Behaviour)
 public:
  engine::Ref<engine::Object> pivotObject;
  float speed = 1;     // degrees per second
  float distance = 0;  // orbit radius, measured when the object is made
  engine::Ref<engine::Object> direction1;

  void Awake() override;
  void Update() override;
};

}  // namespace starbore
