// The bootstrap of the first scene: writes the default profile on the very first launch, then on
// every launch applies the graphics quality and the stored screen resolution, and asks for one
// short vibration.
#pragma once

#include "engine/core/class_binder.h"

namespace starbore {

class FirstLoading final : public engine::Behaviour {
  ENGINE_CLASS(FirstLoading, engine::Behaviour)
 public:
  // Runs as the object is created, so every other object of the first scene starts on the
  // profile it writes.
  void Awake() override;

 private:
  void WriteDefaultProfile();
  void ApplyGraphicsAndResolution();
};

}  // namespace starbore
