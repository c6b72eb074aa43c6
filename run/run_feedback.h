// How a run feels, over the rules: a short red flash and a shake of the camera when the ball is
// knocked back, and a glowing trail behind the ball as it nears its top speed. The player's
// "ReduceMotion" setting (the accessibility switch) holds the camera still and softens the
// flash. It only reads the controller; nothing of the run's state changes here.
#pragma once

#include "engine/core/class_binder.h"
#include "engine/core/math.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"

namespace starbore {

class Controller;

class RunFeedback final : public engine::Behaviour {
  ENGINE_CLASS(RunFeedback, engine::Behaviour)
 public:
  engine::Ref<Controller> controller;
  engine::Ref<engine::Image> flash;         // covers the screen; see-through at rest
  engine::Ref<engine::MeshRenderer> trail;  // behind the ball, on the carrier; its own material
  engine::Color flashColor{1, 0.15f, 0.1f, 0.4f};  // at the moment of the hit
  float flashSeconds = 0.3f;
  float shakeUnits = 0.09f;  // the camera's largest sideways offset
  float shakeSeconds = 0.35f;
  float trailFromSpeed = 5.5f;  // units per second: the trail grows from here to the limit of 8
  float trailLength = 1.6f;     // units behind the ball at full speed
  engine::Color trailColor{0.45f, 0.8f, 1, 1};

  void Update() override;

 private:
  void Shake(bool reduce_motion);
  void ShowTrail();

  bool was_stopped_ = false;
  float since_hit_ = 1e9f;              // seconds of real time
  engine::Ref<engine::Object> shaken_;  // the camera being shaken, and its place at rest
  engine::Vec3 camera_rest_;
};

}  // namespace starbore
