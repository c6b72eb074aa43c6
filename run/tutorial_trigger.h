// A trigger volume in the run that opens the tutorial window on its last message without
// stopping the run clock, once, unless the stored "Tutorial" is 1.
#pragma once

#include "engine/core/class_binder.h"

namespace starbore {

class TutorialTrigger final : public engine::Behaviour {
  ENGINE_CLASS(TutorialTrigger, engine::Behaviour)
 public:
  engine::Ref<engine::Object> Tutorial;  // the tutorial window

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace starbore
