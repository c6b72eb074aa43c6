// The checkpoint gate: the ball passing through it adds 12 s to the countdown, counts the
// checkpoint and marks the tutorial as done. A gate counts once.
#pragma once

#include <memory>

#include "engine/core/class_binder.h"
#include "run/controller.h"

namespace engine {
class AudioClip;
}

namespace starbore {

class CheckPoint final : public engine::Behaviour {
  ENGINE_CLASS(CheckPoint, engine::Behaviour)
 public:
  engine::Ref<Controller> controller;  // set by the track builder when the gate is laid
  std::shared_ptr<const engine::AudioClip> goodAnsver;
  engine::Ref<engine::Object> Particle;  // burst effect, inactive in the template

  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace starbore
