/*
 * Start draws one velocity, and each Update moves the object along it and adds a turn, both by the
 * backdrop's time step.
 */
#include "backdrop/parralax_item.h"

#include "backdrop/backdrop_clock.h"
#include "engine/core/world.h"

namespace starbore {

ENGINE_DEFINE_CLASS(ParralaxItem)
void ParralaxItem::Bind(engine::ClassBinder<ParralaxItem>& bind) {
  bind.Field("minDirection", &ParralaxItem::minDirection)
      .Field("maxDirection", &ParralaxItem::maxDirection)
      .Field("rotationAxis", &ParralaxItem::rotationAxis)
      .Field("rotationSpeed", &ParralaxItem::rotationSpeed)
      .Field("scale", &ParralaxItem::scale)
      .Field("direction", &ParralaxItem::direction);
}

void ParralaxItem::Start() {
  engine::Random& random = world().random();
  // Drawn in the order x, y, z.
  const float x = random.Range(minDirection.x, maxDirection.x);
  const float y = random.Range(minDirection.y, maxDirection.y);
  const float z = random.Range(minDirection.z, maxDirection.z);
  direction = {x, y, z};
}

void ParralaxItem::Update() {
  const float dt = BackdropDeltaTime(world());
  // The spin does not bend the path, because the drift is added to the position without being
  // rotated; scale affects the drift alone.
  node().SetPosition(node().position() + direction * (dt * scale));
  // Dividing by the length gives a unit axis, so {0, 0, 2} spins as fast as {0, 0, 1}.
  const float length = rotationAxis.Length();
  // No axis, no spin.
  if (length > 0)
    node().SetLocalRotation(
        node().local_rotation() *
        engine::Quat::AxisAngle(rotationAxis * (1.0f / length), rotationSpeed * dt));
}

}  // namespace starbore
