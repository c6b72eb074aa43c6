// The placement of an object: local position, rotation and scale relative to its parent, and the
// world pose derived from the chain of parents.
#pragma once

#include "engine/core/math.h"

namespace engine {

class Object;

class Node {
 public:
  explicit Node(Object& owner) : owner_(&owner) {}

  Object& object() const { return *owner_; }
  Node* parent() const;

  Vec3 local_position() const { return local_position_; }
  void SetLocalPosition(Vec3 p) { local_position_ = p; }
  Quat local_rotation() const { return local_rotation_; }
  void SetLocalRotation(Quat q) { local_rotation_ = q; }
  Vec3 local_scale() const { return local_scale_; }
  void SetLocalScale(Vec3 s) { local_scale_ = s; }
  Vec3 local_euler() const { return local_rotation_.ToEuler(); }
  void SetLocalEuler(Vec3 degrees) { local_rotation_ = Quat::Euler(degrees); }

  Vec3 position() const;
  void SetPosition(Vec3 world_position);
  Quat rotation() const;
  void SetRotation(Quat world_rotation);
  Vec3 euler() const { return rotation().ToEuler(); }
  void SetEuler(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
  // The product of the scales down the parent chain (no shear is modelled).
  Vec3 lossy_scale() const;

  // Position, rotation and scale in the world in one walk up the parents.
  void WorldPose(Vec3& position, Quat& rotation, Vec3& scale) const;
  Vec3 TransformPoint(Vec3 local_point) const;
  Vec3 InverseTransformPoint(Vec3 world_point) const;
  Vec3 forward() const { return rotation().Rotate({0, 0, 1}); }

 private:
  Object* owner_;
  Vec3 local_position_;
  Quat local_rotation_;
  Vec3 local_scale_{1, 1, 1};
};

}  // namespace engine
