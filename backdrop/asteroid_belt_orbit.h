// One rock of an asteroid belt: circles its pivot at the radius it had when it started, turning
// the belt's shared direction transform to find where it is on the circle.
#pragma once

#include "engine/core/class_binder.h"
#include "engine/render/sprite_renderer.h"

namespace starbore {

class AsteroidBeltOrbit final : public engine::Behaviour {
  ENGINE_CLASS(AsteroidBeltOrbit, engine::Behaviour)
 public:
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Ref<engine::Object> pivotObject;
  // For belt rocks the belt's own transform, shared by every rock of the belt: each rock sets
  // its whole orientation before reading it, so the sharing is harmless.
  engine::Ref<engine::Object> direction1;
  float speed = 1;     // degrees per second
  float distance = 0;  // orbit radius, measured at start
  float offset = 0;    // starting angle, degrees

  void Start() override;
  void Update() override;

 private:
  float totalRotation = 0;  // degrees
  engine::Vec3 startingForward;
};

}  // namespace starbore
