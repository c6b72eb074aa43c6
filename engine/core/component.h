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
  Component& operator=(const Component&) = delete;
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
