// Implemented by components that react to the pointer over their interface element. Events go
// to the topmost element under the pointer whose object (or nearest parent) has a handler.
#pragma once

#include "engine/core/math.h"

namespace engine {

struct PointerEvent {
  Vec2 position;  // screen pixels, y up
};

class PointerHandler {
 public:
  virtual void OnPointerEnter(const PointerEvent&) {}
  virtual void OnPointerExit(const PointerEvent&) {}
  virtual void OnPointerDown(const PointerEvent&) {}
  // The pointer moved while held after going down on this element, wherever it is now.
  virtual void OnPointerDrag(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}

 protected:
  ~PointerHandler() = default;
};

}  // namespace engine
