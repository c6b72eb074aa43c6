// Scales an interface element once, when it starts, to the screen's aspect ratio: 1 at 16:9
// portrait, 0.8 at 2.5, linear in between and beyond on taller screens, never above 1.
#pragma once

#include "engine/core/class_binder.h"

namespace starbore {

class SetWight final : public engine::Behaviour {
  ENGINE_CLASS(SetWight, engine::Behaviour)
 public:
  // Applies the scale for the stored screen size.
  void Interpolation();

  void Start() override;

 private:
  float width = 0;   // pixels
  float height = 0;  // pixels
};

}  // namespace starbore
