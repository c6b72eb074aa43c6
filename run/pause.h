// The pause window of a run: while open it eases the run controller's clock to 0 over at most a
// second of real time; on closing it plays its hide animation, eases the clock back to 1 and
// deactivates itself.
#pragma once

#include "engine/core/class_binder.h"

namespace starbore {

class Controller;

class Pause final : public engine::Behaviour {
  ENGINE_CLASS(Pause, engine::Behaviour)
 public:
  bool downTime = false;  // easing the clock down
  bool upTime = false;    // easing it up
  engine::Ref<Controller> controller;

  // Starts closing: "AnimPause_false", the clock eased up, the window off 1.1 s later at most.
  void DestroyPause();
  void setAcriv();

  void OnEnable() override;
  void Update() override;
};

}  // namespace starbore
