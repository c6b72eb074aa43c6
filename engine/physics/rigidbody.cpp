/*
 * Holds the pose game code asks for until the trigger system applies it in the physics step, and
 * keeps the body enrolled there while attached.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/world.h"
#include "engine/physics/trigger_system.h"

namespace engine {

ENGINE_DEFINE_CLASS(Rigidbody)
void Rigidbody::Bind(ClassBinder<Rigidbody>& bind) {
  bind.Field("is_kinematic", &Rigidbody::is_kinematic);
}

Vec3 Rigidbody::position() const {
  // Reads back a requested move before it is applied.
  return pending_position_.value_or(node().position());
}
Quat Rigidbody::rotation() const {
  return pending_rotation_.value_or(node().rotation());
}
void Rigidbody::MovePosition(Vec3 world_position) {
  pending_position_ = world_position;
}
void Rigidbody::MoveRotation(Quat world_rotation) {
  pending_rotation_ = world_rotation;
}

void Rigidbody::ApplyPendingPose() {
  if (pending_position_)
    node().SetPosition(*pending_position_);
  if (pending_rotation_)
    node().SetRotation(*pending_rotation_);
  // Cleared so that later steps do not drag the node back to an old request.
  pending_position_.reset();
  pending_rotation_.reset();
}

void Rigidbody::OnAttached() {
  world().triggers().Add(*this);
}
void Rigidbody::OnDetached() {
  world().triggers().Remove(*this);
}

}  // namespace engine
