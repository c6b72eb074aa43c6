// A value between `min_value` and `max_value` that the player drags; every change fires
// `on_value_changed` with the new value.
#pragma once

#include "engine/core/class_binder.h"
#include "engine/ui/event_binding.h"
#include "engine/ui/pointer_handler.h"

namespace engine {

class Slider final : public Component, public PointerHandler {
  ENGINE_CLASS(Slider, Component)
 public:
  float min_value = 0;
  float max_value = 1;
  bool whole_numbers = false;
  bool interactable = true;
  ControlEvent on_value_changed;

  Slider() = default;
  Slider(const Slider& other) = default;

  float value() const { return value_; }
  // Clamps (and rounds for whole numbers); fires the event when the value changed.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  float normalized_value() const;

  void OnPointerDown(const PointerEvent& event) override { DragTo(event); }

 private:
  void DragTo(const PointerEvent& event);
  float Clamp(float value) const;
  float value_ = 0;
};

}  // namespace engine
