// Makes a piece's burst effect a burst: each time its object is switched on it grows from small
// to full size in a fraction of a second and then switches itself off, so the shards fly out and
// are gone. With the "ReduceMotion" setting it shows at full size for the same short time,
// without the flight.
#pragma once

#include "engine/core/class_binder.h"

namespace starbore {

class BurstAnimation final : public engine::Behaviour {
  ENGINE_CLASS(BurstAnimation, engine::Behaviour)
 public:
  float fromScale = 0.3f;
  float toScale = 1.25f;
  float seconds = 0.45f;  // real time

  void OnEnable() override;
  void Update() override;

 private:
  float age_ = 0;
};

}  // namespace starbore
