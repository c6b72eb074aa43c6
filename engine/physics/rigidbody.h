// A body moved by game code: MovePosition and MoveRotation set the pose it takes at this physics
// step, before triggers are tested. Its colliders (on its object and below) are the moving ones.
#pragma once

#include <optional>

#include "engine/core/class_binder.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Rigidbody final : public Component {
  ENGINE_CLASS(Rigidbody, Component)
 public:
  bool is_kinematic = true;

  Rigidbody() = default;
  Rigidbody(const Rigidbody& other) = default;
  Rigidbody& operator=(const Rigidbody& other) = default;

  Vec3 position() const;
  Quat rotation() const;
  void MovePosition(Vec3 world_position);
  void MoveRotation(Quat world_rotation);
  // Applies the pending pose; the trigger system calls it once per physics step.
  void ApplyPendingPose();

 private:
  void OnAttached() override;
  void OnDetached() override;
  std::optional<Vec3> pending_position_;
  std::optional<Quat> pending_rotation_;
};

}  // namespace engine
