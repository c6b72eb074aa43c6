// Finds overlaps between trigger volumes and the colliders of moving bodies at every physics step
// and sends enter and exit events to the behaviours on both objects. Allocation-free once its
// lists have grown to the scene's size.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {

class Collider;
class Rigidbody;

class TriggerSystem {
 public:
  void Add(Collider& collider);
  // Room for `colliders` live at once (copies made ahead, say, not yet in the world).
  void Reserve(std::size_t colliders);
  void Remove(Collider& collider);
  std::size_t collider_count() const { return colliders_.size(); }
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);

  // Moves bodies to their pending poses, then reports contacts that began and ended.
  void Step();

  // Whether two colliders overlap now, by their world shapes.
  static bool Overlap(const Collider& a, const Collider& b);

  // A collider's world shape, computed once per step.
  struct WorldShape {
    Collider* collider = nullptr;
    const Rigidbody* body = nullptr;
    Vec3 center;
    Quat rotation;
    Vec3 half_extents;  // boxes
    float radius = 0;   // spheres
  };
  static WorldShape ShapeOf(Collider& collider, const Rigidbody* body);
  static bool Overlap(const WorldShape& a, const WorldShape& b);
  std::size_t contact_count() const { return contacts_.size(); }
  // Changes whenever a body is added or removed, so colliders can cache which body carries them.
  std::uint32_t body_generation() const { return body_generation_; }

 private:
  struct Contact {
    HandleId trigger;
    HandleId other;
    friend bool operator==(const Contact&, const Contact&) = default;
  };
  static bool Less(const Contact& a, const Contact& b);
  static bool IsLive(const Collider& collider);
  void SendEnter(Collider& trigger, Collider& other);
  void SendExit(Collider& trigger, Collider& other);

  // Each collider with the body that carries it. Objects never change parents, so the carrier
  // changes only when a body comes or goes; then every entry is looked up again at the next
  // step, once the departing body has left its object.
  struct Entry {
    Collider* collider;
    Rigidbody* body;
  };
  std::vector<Entry> colliders_;
  std::vector<Rigidbody*> bodies_;
  std::uint32_t body_generation_ = 0;
  std::uint32_t entries_generation_ = 0;
  std::vector<WorldShape> triggers_;
  std::vector<WorldShape> moving_;
  std::vector<Contact> contacts_;
  std::vector<Contact> next_contacts_;
};

}  // namespace engine
