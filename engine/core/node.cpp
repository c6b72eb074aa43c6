/*
 * World values are computed on each call by walking up the owners' parents; nothing is cached, so
 * a changed ancestor shows at once. Each level applies scale, then rotation, then offset. The
 * world setters convert through the parent and store only a local value.
 */
#include "engine/core/node.h"

#include "engine/core/object.h"

namespace engine {

Node* Node::parent() const {
  Object* p = owner_->parent();
  return p ? &p->node() : nullptr;
}

Vec3 Node::lossy_scale() const {
  Vec3 scale = local_scale_;
  for (const Node* n = parent(); n; n = n->parent())
    scale = scale * n->local_scale_;
  return scale;
}

Quat Node::rotation() const {
  Quat q = local_rotation_;
  // The ancestor multiplies from the left, so the child's turn applies first; quaternion products
  // do not commute.
  for (const Node* n = parent(); n; n = n->parent())
    q = n->local_rotation_ * q;
  return q;
}

void Node::WorldPose(Vec3& position, Quat& rotation, Vec3& scale) const {
  position = local_position_;
  rotation = local_rotation_;
  scale = local_scale_;
  for (const Node* n = parent(); n; n = n->parent()) {
    position = n->local_rotation_.Rotate(position * n->local_scale_) + n->local_position_;
    rotation = n->local_rotation_ * rotation;
    scale = scale * n->local_scale_;
  }
}

// The walk starts at this node, so its own scale counts: on an unrotated root at x 5 with scale 2,
// local x 1 gives 7.
Vec3 Node::TransformPoint(Vec3 local_point) const {
  Vec3 p = local_point;
  for (const Node* n = this; n; n = n->parent()) {
    p = n->local_rotation_.Rotate(p * n->local_scale_) + n->local_position_;
  }
  return p;
}

Vec3 Node::InverseTransformPoint(Vec3 world_point) const {
  const Vec3 scale = lossy_scale();
  const Vec3 local = rotation().Inverse().Rotate(world_point - position());
  // An axis scaled to zero yields 0 instead of dividing by zero.
  return {scale.x != 0 ? local.x / scale.x : 0, scale.y != 0 ? local.y / scale.y : 0,
          scale.z != 0 ? local.z / scale.z : 0};
}

Vec3 Node::position() const {
  const Node* p = parent();
  return p ? p->TransformPoint(local_position_) : local_position_;
}

void Node::SetPosition(Vec3 world_position) {
  const Node* p = parent();
  local_position_ = p ? p->InverseTransformPoint(world_position) : world_position;
}

void Node::SetRotation(Quat world_rotation) {
  const Node* p = parent();
  local_rotation_ = p ? p->rotation().Inverse() * world_rotation : world_rotation;
}

}  // namespace engine
