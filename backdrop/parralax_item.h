// A drifting, spinning backdrop object: a drift velocity drawn once at start within a range per
// axis, and a steady spin about an axis of its own.
#pragma once

#include "engine/core/class_binder.h"

namespace starbore {

class ParralaxItem final : public engine::Behaviour {
  ENGINE_CLASS(ParralaxItem, engine::Behaviour)
 public:
  engine::Vec3 minDirection, maxDirection;  // world units per second, per axis
  engine::Vec3 rotationAxis;                // in the object's own space
  float rotationSpeed = 0;                  // degrees per second
  float scale = 1;                          // multiplies the drift

  void Start() override;
  void Update() override;

 private:
  engine::Vec3 direction;
};

}  // namespace starbore
