/*
 * Awake measures the radius; each Update then turns the direction transform and places the body
 * from it. The starting angle is that of direction1, not of the body's own place.
 */
#include "backdrop/orbit_2d.h"

#include "backdrop/backdrop_clock.h"
#include "engine/core/world.h"

namespace starbore {

ENGINE_DEFINE_CLASS(Orbit2D)
void Orbit2D::Bind(engine::ClassBinder<Orbit2D>& bind) {
  bind.Field("pivotObject", &Orbit2D::pivotObject)
      .Field("speed", &Orbit2D::speed)
      .Field("distance", &Orbit2D::distance)
      .Field("direction1", &Orbit2D::direction1);
}

void Orbit2D::Awake() {
  if (pivotObject)
    distance = (node().position() - pivotObject->node().position()).Length();
}

void Orbit2D::Update() {
  if (!pivotObject || !direction1)
    return;
  engine::Node& direction = direction1->node();
  direction.SetLocalRotation(
      direction.local_rotation() *
      engine::Quat::AxisAngle({0, 0, 1}, speed * BackdropDeltaTime(world())));
  const engine::Vec3 right = direction.rotation().Rotate({1, 0, 0});
  // Computed afresh from the pivot's present position, so the body follows a moving pivot and its
  // radius does not drift.
  node().SetPosition(pivotObject->node().position() + right * distance);
}

}  // namespace starbore
