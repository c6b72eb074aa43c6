// Removes a laid piece once the camera is `maximumOffset` past it along z, testing only every
// `optimizationTime` seconds.
#pragma once

#include "engine/core/class_binder.h"

namespace starbore {

class AutoDestroy final : public engine::Behaviour {
  ENGINE_CLASS(AutoDestroy, engine::Behaviour)
 public:
  float optimizationTime = 0;  // seconds between two distance tests
  float maximumOffset = 0;
  engine::Ref<engine::Object> cameraTr;  // set by the track builder

  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::Object> ObjectTr;
  float times = 0;  // seconds since the last test
};

}  // namespace starbore
