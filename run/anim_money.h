// Spins a diamond about its own z axis at 100 degrees per second.
#pragma once

#include "engine/core/class_binder.h"

namespace starbore {

class AnimMoney final : public engine::Behaviour {
  ENGINE_CLASS(AnimMoney, engine::Behaviour)
 public:
  void Update() override;
};

}  // namespace starbore
