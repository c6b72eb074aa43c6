// Base of every piece of data or behaviour that sits on an object.
#pragma once

#include "engine/core/handle.h"

namespace engine {

struct ClassInfo;
class Node;
class Object;
class World;

class Component : public Tracked {
 public:
  Component() = default;
  // A copy belongs to no object until it is attached; the enabled switch is copied.
  Component(const Component& other) : Tracked(other), enabled_(other.enabled_) {}
  ~Component() override = default;

  static const ClassInfo& StaticClass();
  virtual const ClassInfo& Class() const;

  Object& object() const { return *object_; }
  Node& node() const;
  World& world() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;

  // Typed lookups on the same object, for brevity in game code.
  template <class T>
  T* GetComponent() const;

 protected:
  // Makes a kept copy what its copy constructor would have made of `other` (the classes' own
  // assignments copy the rest): the object it sits on and its identity stay.
  Component& operator=(const Component& other) {
    enabled_ = other.enabled_;
    return *this;
  }

  // Called after `enabled` changed while the object is active; behaviours run their enable steps.
  virtual void OnEnabledChanged() {}
  // Engine components that register with a world system (colliders, animators) hook these.
  virtual void OnAttached() {}
  virtual void OnDetached() {}

 private:
  friend class Object;
  friend class World;
  Object* object_ = nullptr;
  bool enabled_ = true;
};

}  // namespace engine
