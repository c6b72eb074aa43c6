// A pressable interface control: a click on its element fires `on_click`.
#pragma once

#include "engine/core/class_binder.h"
#include "engine/ui/event_binding.h"
#include "engine/ui/pointer_handler.h"

namespace engine {

class Button final : public Component, public PointerHandler {
  ENGINE_CLASS(Button, Component)
 public:
  bool interactable = true;
  ControlEvent on_click;

  Button() = default;
  Button(const Button& other) = default;
  Button& operator=(const Button& other) = default;

  void Press();
  void OnPointerClick(const PointerEvent&) override { Press(); }
};

}  // namespace engine
