// A sphere or box volume on an object. A trigger volume reports the colliders of moving bodies
// that enter and leave it; switching a collider off (or its object) ends its contacts without
// an exit event.
#pragma once

#include <cstdint>

#include "engine/core/class_binder.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Rigidbody;

class Collider final : public Component {
  ENGINE_CLASS(Collider, Component)
 public:
  enum class Shape { kSphere, kBox };

  Shape shape = Shape::kSphere;
  Vec3 center;          // local to the object
  float radius = 0.5f;  // spheres, in local units
  Vec3 size{1, 1, 1};   // boxes, full extents in local units
  bool is_trigger = false;

  Collider() = default;
  // A copy finds its own body.
  Collider(const Collider& other)
      : Component(other),
        shape(other.shape),
        center(other.center),
        radius(other.radius),
        size(other.size),
        is_trigger(other.is_trigger) {}
  Collider& operator=(const Collider& other) {
    Component::operator=(other);
    shape = other.shape;
    center = other.center;
    radius = other.radius;
    size = other.size;
    is_trigger = other.is_trigger;
    cached_body_ = nullptr;
    cached_generation_ = ~0u;
    return *this;
  }

  // The nearest body on this object or above it; colliders without one do not move and meet
  // only moving colliders.
  Rigidbody* attached_body() const;
  Vec3 WorldCenter() const;
  // Sphere radius scaled by the largest axis of the object's world scale.
  float WorldRadius() const;
  Vec3 WorldHalfExtents() const;

 private:
  void OnAttached() override;
  void OnDetached() override;
  // Objects never change parents, so the carrying body changes only when bodies come or go.
  mutable Rigidbody* cached_body_ = nullptr;
  mutable std::uint32_t cached_generation_ = ~0u;
};

}  // namespace engine
