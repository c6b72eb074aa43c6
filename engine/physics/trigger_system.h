// Finds overlaps between trigger volumes and the colliders of moving bodies at every physics step
// and sends enter and exit events to the behaviours on both objects. Allocation-free once its
// lists have grown to the scene's size.
#pragma once

#include <vector>

#include "engine/core/handle.h"

namespace engine {

class Collider;
class Rigidbody;

class TriggerSystem {
 public:
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);

  // Moves bodies to their pending poses, then reports contacts that began and ended.
  void Step();

  // Whether two colliders overlap now, by their world shapes.
  static bool Overlap(const Collider& a, const Collider& b);
  std::size_t contact_count() const { return contacts_.size(); }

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

  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;
  std::vector<Collider*> moving_;
  std::vector<Contact> contacts_;
  std::vector<Contact> next_contacts_;
};

}  // namespace engine
