/*
 * Turns a collider's local volume into world-space measures, finds the body that carries it, and
 * enrols it with the world's trigger system for as long as it is attached.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/trigger_system.h"

namespace engine {

ENGINE_DEFINE_CLASS(Collider)
void Collider::Bind(ClassBinder<Collider>& bind) {
  bind.Field("center", &Collider::center)
      .Field("radius", &Collider::radius)
      .Field("size", &Collider::size)
      .Field("is_trigger", &Collider::is_trigger);
}

Rigidbody* Collider::attached_body() const {
  for (const Object* o = &object(); o; o = o->parent()) {
    if (auto* body = o->GetComponent<Rigidbody>())
      return body;
  }
  return nullptr;
}

Vec3 Collider::WorldCenter() const {
  return node().TransformPoint(center);
}

float Collider::WorldRadius() const {
  const Vec3 s = node().lossy_scale();
  // The largest axis wins because a sphere stays a sphere under uneven scale: radius 0.5 at scale
  // (1, -3, 2) gives 1.5.
  return radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

Vec3 Collider::WorldHalfExtents() const {
  const Vec3 s = node().lossy_scale();
  return {std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f,
          std::fabs(size.z * s.z) * 0.5f};
}

void Collider::OnAttached() {
  world().triggers().Add(*this);
}
void Collider::OnDetached() {
  world().triggers().Remove(*this);
}

}  // namespace engine
