// An object of a scene: a name, a tag, an active switch, a node and the components on it. The
// scene owns its root objects; an object owns its children and components.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/class_info.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/node.h"

namespace engine {

class Scene;
class World;

class Object final : public Tracked {
 public:
  Object(World& world, std::string name);
  ~Object() override;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  // The name as it appears in paths: unique among the live siblings it was created among, and
  // never changed afterwards ("Segment", then "Segment#2", "Segment#3", ...).
  const std::string& path_segment() const { return path_segment_; }

  bool active_self() const { return active_self_; }
  bool IsActiveInHierarchy() const { return active_in_hierarchy_; }
  // Runs enable or disable steps on the subtree whose activity changes.
  void SetActive(bool active);

  Node& node() { return node_; }
  const Node& node() const { return node_; }
  Object* parent() const { return parent_; }
  const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
  // Room for `count` children at once, and for their names once they go, for a parent that
  // copies are laid under as a scene runs.
  void ReserveChildren(std::size_t count) {
    children_.reserve(count);
    retired_segments_.reserve(count);
  }
  World& world() const { return *world_; }
  // The scene this object belongs to, or null for objects kept across scene switches.
  Scene* scene() const;
  // The template object this object was copied from, when it still exists.
  Object* copied_from() const { return copied_from_.get(); }
  bool IsPendingDestroy() const { return pending_destroy_; }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Component* GetComponent(const ClassInfo& cls) const;
  Component* GetComponentInChildren(const ClassInfo& cls, bool include_inactive = false) const;
  void GetComponentsInChildren(const ClassInfo& cls, std::vector<Component*>& out,
                               bool include_inactive = false) const;
  template <class T>
  T* GetComponent() const {
    return static_cast<T*>(GetComponent(T::StaticClass()));
  }
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const {
    return static_cast<T*>(GetComponentInChildren(T::StaticClass(), include_inactive));
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool include_inactive = false) const {
    std::vector<Component*> found;
    GetComponentsInChildren(T::StaticClass(), found, include_inactive);
    std::vector<T*> typed;
    typed.reserve(found.size());
    for (Component* c : found)
      typed.push_back(static_cast<T*>(c));
    return typed;
  }

  // Attaches a component. Its creation step runs at once unless the object is still being built
  // (scene assembly and copies run creation steps once the whole tree exists).
  Component& AddComponent(std::unique_ptr<Component> component);
  template <class T>
  T& AddComponent() {
    return static_cast<T&>(AddComponent(std::make_unique<T>()));
  }

  // The first direct child of that name, or null.
  Object* FindChild(std::string_view child_name) const;
  // Descends "A/B/C" by names below this object.
  Object* FindDescendant(std::string_view path) const;

 private:
  friend class World;
  friend class Scene;

  void UpdateActiveInHierarchy(bool parent_active);

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  std::string path_segment_;
  // Bare names of removed children, which later children do not take back.
  std::vector<std::string> retired_segments_;
  bool active_self_ = true;
  bool active_in_hierarchy_ = false;
  bool pending_destroy_ = false;
  bool awake_ = false;  // creation steps have run on its components
  Node node_;
  Object* parent_ = nullptr;
  Scene* scene_ = nullptr;  // set on roots only; children ask their root
  Ref<Object> copied_from_;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}

}  // namespace engine
