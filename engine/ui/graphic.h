// Base of interface elements that are drawn with a colour and can take pointer presses.
#pragma once

#include "engine/core/class_binder.h"
#include "engine/core/math.h"

namespace engine {

class Graphic : public Component {
  ENGINE_CLASS(Graphic, Component)
 public:
  Color color;
  // Whether a press on this element stops here (and reaches its handlers) or passes through.
  bool raycast_target = true;

  Graphic() = default;
  Graphic(const Graphic& other) = default;
  Graphic& operator=(const Graphic& other) = default;
};

}  // namespace engine
