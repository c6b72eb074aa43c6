// A value between `min_value` and `max_value` that the player drags, or steps with Left and Right
// while it has the key focus; every change fires `on_value_changed` with the new value.
#pragma once

#include "engine/core/class_binder.h"
#include "engine/ui/event_binding.h"
#include "engine/ui/navigation_handler.h"
#include "engine/ui/pointer_handler.h"

namespace engine {

class Slider final : public Component, public PointerHandler, public NavigationHandler {
  ENGINE_CLASS(Slider, Component)
 public:
  float min_value = 0;
  float max_value = 1;
  bool whole_numbers = false;
  bool interactable = true;
  // A key's step, as a share of the range; whole-number sliders step at least 1.
  float key_step = 0.05f;
  ControlEvent on_value_changed;

  Slider() = default;
  Slider(const Slider& other) = default;
  Slider& operator=(const Slider& other) = default;

  float value() const { return value_; }
  // Clamps (and rounds for whole numbers); fires the event when the value changed.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  float normalized_value() const;

  void OnPointerDown(const PointerEvent& event) override { DragTo(event); }
  void OnPointerDrag(const PointerEvent& event) override { DragTo(event); }
  // Left and Right step the value; other keys move the focus.
  bool OnNavigate(NavigationKey key) override;

 private:
  void DragTo(const PointerEvent& event);
  float Clamp(float value) const;
  float value_ = 0;
};

}  // namespace engine
