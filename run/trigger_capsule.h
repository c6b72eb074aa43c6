// A time capsule in the tube: the ball takes it once for 4 more seconds.
#pragma once

#include <memory>

#include "engine/core/class_binder.h"

namespace engine {
class AudioClip;
}

namespace starbore {

class Controller;

class TriggerCapsule final : public engine::Behaviour {
  ENGINE_CLASS(TriggerCapsule, engine::Behaviour)
 public:
  engine::Ref<Controller> controller;  // set by the track builder right after the copy
  std::shared_ptr<const engine::AudioClip> audio;
  engine::Ref<engine::Object> capsule;  // the visible body
  engine::Ref<engine::Object> Particle;

  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace starbore
