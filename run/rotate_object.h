// Spins its object about its own z axis at a constant speed set in the scene.
#pragma once

#include "engine/core/class_binder.h"

namespace starbore {

class RotateObject final : public engine::Behaviour {
  ENGINE_CLASS(RotateObject, engine::Behaviour)
 public:
  float speedRotate = 0;  // degrees per second

  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::Object> objectTr;
};

}  // namespace starbore
