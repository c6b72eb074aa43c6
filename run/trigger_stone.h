// The trigger of an obstacle: every separate touch of the ball costs 2 s and bounces it; the
// second touch breaks the obstacle for good.
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/class_binder.h"

namespace starbore {

class Controller;

class TriggerStone final : public engine::Behaviour {
  ENGINE_CLASS(TriggerStone, engine::Behaviour)
 public:
  engine::Ref<Controller> controller;  // set by the track builder right after the copy
  engine::Ref<engine::Object> Part;    // the visible body, hidden when it breaks
  engine::Ref<engine::Object> Particle;
  // Played when the second touch breaks the obstacle.
  std::shared_ptr<const engine::AudioClip> breakSound;

  void SetEnter();

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  int stop_count() const { return stop; }

 private:
  int stop = 0;  // counted hits
  // True from a counted hit until the ball leaves or 0.5 s have passed.
  bool enter = false;
};

}  // namespace starbore
