// Steering from the pointer, touches, keys and a gamepad, and the ball carrier's motion at every
// physics step: rolling, bouncing back after a hit and coasting to rest at the end of a run.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/exact_trig.h"
#include "engine/core/world.h"
#include "language_sound/sound_manager.h"
#include "run/controller.h"
#include "run/piece_contact.h"
#include "run/run_recorder.h"
#include "services/rewarded.h"

namespace starbore {

float Controller::SteeringTarget() {
  const engine::Input& input = world().input();
  const float width = static_cast<float>(world().screen().width());
  const float height = static_cast<float>(world().screen().height());

  float x = width * 0.5f;
  const bool pointing =
      input.pointer_went_down() || input.pointer_held() || input.pointer_went_up();
  if (pointing)
    x = input.pointer_position().x;
  // Touches replace the pointer; several fingers steer by their mean. Fingers beyond the slots
  // are left out of the mean.
  const int slots = std::min(input.touch_count(), static_cast<int>(vectors.size()));
  if (slots > 0) {
    x = 0;
    for (int i = 0; i < slots; ++i) {
      const engine::Touch& touch = input.touch(i);
      if (touch.phase != engine::TouchPhase::kCanceled)
        vectors[i] = {touch.position.x, touch.position.y, 0};
      x += vectors[i].x;
    }
    x /= static_cast<float>(slots);
  }
  // Keys and a gamepad give the deflection itself, whatever the window's shape.
  if (!pointing && slots == 0 && input.steering() != 0)
    return input.steering();
  if (height <= 0)
    return std::numeric_limits<float>::quiet_NaN();
  // Distance from the centre in pixels of a 1920-high screen, over 350: full deflection at 350.
  return std::clamp(2.0f * (x / (height / 1920.0f) + width / (-2.0f * height / 1920.0f)) / 700.0f,
                    -1.0f, 1.0f);
}

void Controller::onClick() {
  if (gameOver)
    return;
  // A replay steers as the recorded run did, whatever its own input says.
  const std::optional<float> replayed = RunRecorder::ReplayedSteering();
  const float target = replayed ? *replayed : SteeringTarget();
  // A minimised window reports no height to measure the finger against: no steering this frame.
  if (std::isnan(target))
    return;
  RunRecorder::NoteSteering(target);
  const float step = speedAngle * world().time().delta_time();
  if (target != 0) {
    const float sign = target < 0 ? -1.0f : 1.0f;
    _angle += sign * step;
    if ((sign < 0 && _angle < target) || (sign > 0 && _angle > target))
      _angle = target;
  } else if (_angle != 0) {
    const float sign = _angle < 0 ? -1.0f : 1.0f;
    _angle -= sign * step;
    if ((sign > 0 && _angle < 0) || (sign < 0 && _angle > 0))
      _angle = 0;
  }
}

void Controller::FixedUpdate() {
  if (!Wired())
    return;
  const float step = world().time().fixed_delta_time();
  if (gameOver) {
    if (!colissionSphere)
      return;
    speedRun = std::min(speedRun, 4.5f);
    MoveStopped(step);
  } else if (colissionSphere) {
    MoveStopped(step);
  } else {
    MoveNormally(step);
  }
}

void Controller::MoveNormally(float step_seconds) {
  // The base speed gains ever less as it rises; the speed runs 65 times faster until it is
  // within 0.03 of the base, then keeps pace with it.
  const float d = step_seconds * timeScale * accelerationRun / (lastSpeedRun * 0.3f) / 60.0f;
  const float a = lastSpeedRun > speedRun - 0.03f ? 65.0f * d : d;
  lastSpeedRun = std::min(lastSpeedRun + d, 8.0f);
  speedRun = std::min(speedRun + a, 8.0f);
  swingSpeed = speedRun * 0.5f;
  TurnAndAdvance(1.0f, step_seconds);
  SpinBall(1.0f, step_seconds);
}

void Controller::MoveStopped(float step_seconds) {
  speedRun -= 4.0f * timeScale * step_seconds;
  swingSpeed = speedRun * 0.5f;
  if (speedRun <= 0) {
    colissionSphere = false;
    return;
  }
  SpinBall(stopDirection, step_seconds);
  // With no continue to come, the camera stays put while the ball rolls on away from it.
  const Rewarded* rewarded = Rewarded::_instance.get();
  if (gameOver && (!rewarded || rewarded->countGame <= 4)) {
    engine::Node& camera = cameraTr->node();
    engine::Vec3 p = camera.local_position();
    p.z -= speedRun * timeScale * step_seconds;
    camera.SetLocalPosition(p);
  }
  TurnAndAdvance(stopDirection, step_seconds);
}

void Controller::TurnAndAdvance(float direction, float step_seconds) {
  const engine::Node& carrier = controllerTr->node();
  const float degrees = direction * step_seconds * timeScale * _angle * swingSpeed * 100.0f;
  controllerRigidBody->MoveRotation(carrier.rotation() * engine::Quat::Euler({0, 0, degrees}));
  engine::Vec3 p = carrier.position();
  p.z += direction * speedRun * timeScale * step_seconds;
  controllerRigidBody->MovePosition(p);
}

void Controller::SpinBall(float direction, float step_seconds) {
  const float theta = controllerTr->node().euler().z * engine::kDegreesToRadians;
  const float roll = direction * speedRun * 100.0f * timeScale * step_seconds;
  const engine::Vec3 degrees{roll * engine::ExactCos(theta), roll * engine::ExactSin(theta),
                             direction * -200.0f * _angle * swingSpeed * timeScale * step_seconds};
  engine::Node& sphere = sphereTr->node();
  sphere.SetRotation(engine::Quat::Euler(degrees) * sphere.rotation());
}

void Controller::StopBall(bool wall) {
  colissionSphere = true;
  speedRun = wall ? 4.5f : 3.5f;
  // A bump is short and its own; the long fall of the run's end is kept for the end.
  const Clip& bump = wall ? wallHitSound : hitSound;
  SoundManager::PlaySoundsAt(bump ? bump : lose, PanAtBall(*this));
}

void Controller::StartBall() {
  colissionSphere = false;
}

}  // namespace starbore
