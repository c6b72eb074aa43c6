// A diamond in the tube: the ball takes it once and the run counts one more diamond.
#pragma once

#include <memory>

#include "engine/core/class_binder.h"

namespace engine {
class AudioClip;
}

namespace starbore {

class Controller;

class TriggerMoney final : public engine::Behaviour {
  ENGINE_CLASS(TriggerMoney, engine::Behaviour)
 public:
  engine::Ref<Controller> controller;  // set by the track builder right after the copy
  std::shared_ptr<const engine::AudioClip> audio;
  engine::Ref<engine::Object> money;  // the visible body
  engine::Ref<engine::Object> Particle;

  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace starbore
