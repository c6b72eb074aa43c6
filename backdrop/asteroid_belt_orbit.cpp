/*
 * Moves a rock around its pivot by angle. Start fixes the radius, the starting angle and the
 * facing of the circle; Update adds to the angle, turns the direction transform to it and places
 * the rock along that transform's right axis.
 */
#include "backdrop/asteroid_belt_orbit.h"

#include "backdrop/backdrop_clock.h"
#include "engine/core/world.h"

namespace starbore {

ENGINE_DEFINE_CLASS(AsteroidBeltOrbit)
void AsteroidBeltOrbit::Bind(engine::ClassBinder<AsteroidBeltOrbit>& bind) {
  bind.Field("spriteRenderer", &AsteroidBeltOrbit::spriteRenderer)
      .Field("pivotObject", &AsteroidBeltOrbit::pivotObject)
      .Field("direction1", &AsteroidBeltOrbit::direction1)
      .Field("speed", &AsteroidBeltOrbit::speed)
      .Field("distance", &AsteroidBeltOrbit::distance)
      .Field("offset", &AsteroidBeltOrbit::offset)
      .Field("totalRotation", &AsteroidBeltOrbit::totalRotation)
      .Field("startingForward", &AsteroidBeltOrbit::startingForward);
}

void AsteroidBeltOrbit::Start() {
  if (!pivotObject || !direction1) {
    world().log().Write("AsteroidBeltOrbit on " + object().name() +
                        ": no pivot or direction transform; the rock stays still");
    SetEnabled(false);
    return;
  }
  // Update's turn is about this forward axis, so it leaves the axis itself unchanged, and a rock
  // that starts after others have turned the shared transform still reads the same facing.
  startingForward = direction1->node().forward();
  distance = (node().position() - pivotObject->node().position()).Length();
  totalRotation = offset;
}

void AsteroidBeltOrbit::Update() {
  if (!pivotObject || !direction1)
    return;
  totalRotation += speed * BackdropDeltaTime(world());
  engine::Node& direction = direction1->node();
  // From the starting orientation each time, whatever angle another rock left on it.
  direction.SetRotation(engine::Quat::LookRotation(startingForward, {0, 1, 0}) *
                        engine::Quat::AxisAngle({0, 0, 1}, totalRotation));
  // With forward along +z and a total of 90 degrees, right becomes (0, 1, 0), so the rock sits
  // directly above the pivot.
  const engine::Vec3 right = direction.rotation().Rotate({1, 0, 0});
  node().SetPosition(pivotObject->node().position() + right * distance);
}

}  // namespace starbore
