/*
 * Objects form a tree that searches walk from parent to child, in stored order. Activity combines
 * an object's own switch with its parent's state, and changes to it, like added components, are
 * passed to the world, which carries out the consequences.
 */
#include "engine/core/object.h"

#include "engine/core/behaviour.h"
#include "engine/core/world.h"

namespace engine {

Object::Object(World& world, std::string name)
    : world_(&world), name_(std::move(name)), node_(*this) {}

Object::~Object() = default;

Scene* Object::scene() const {
  const Object* root = this;
  while (root->parent_)
    root = root->parent_;
  return root->scene_;
}

void Object::SetActive(bool active) {
  if (active == active_self_)
    return;
  active_self_ = active;
  // Under an inactive parent only the object's own switch changes; the world is not called.
  UpdateActiveInHierarchy(parent_ ? parent_->active_in_hierarchy_ : true);
}

// The stored flag is compared here but not written; the world's handlers are called only when the
// combined state differs from it.
void Object::UpdateActiveInHierarchy(bool parent_active) {
  const bool now = parent_active && active_self_;
  if (now == active_in_hierarchy_)
    return;
  if (now) {
    world_->OnActivated(*this);
  } else {
    world_->OnDeactivated(*this);
  }
}

Component* Object::GetComponent(const ClassInfo& cls) const {
  for (const auto& c : components_) {
    if (c->Class().IsA(cls))
      return c.get();
  }
  return nullptr;
}

// Depth first, own components before children. An inactive object ends the search of its whole
// subtree unless include_inactive is set.
Component* Object::GetComponentInChildren(const ClassInfo& cls, bool include_inactive) const {
  if (!include_inactive && !active_in_hierarchy_)
    return nullptr;
  if (Component* own = GetComponent(cls))
    return own;
  for (const auto& child : children_) {
    if (Component* found = child->GetComponentInChildren(cls, include_inactive))
      return found;
  }
  return nullptr;
}

void Object::GetComponentsInChildren(const ClassInfo& cls, std::vector<Component*>& out,
                                     bool include_inactive) const {
  if (!include_inactive && !active_in_hierarchy_)
    return;
  for (const auto& c : components_) {
    if (c->Class().IsA(cls))
      out.push_back(c.get());
  }
  for (const auto& child : children_)
    child->GetComponentsInChildren(cls, out, include_inactive);
}

Component& Object::AddComponent(std::unique_ptr<Component> component) {
  // The owner is set before the world hears of the component, so its handler can already reach the
  // object.
  component->object_ = this;
  Component& added = *component;
  components_.push_back(std::move(component));
  world_->OnComponentAdded(added);
  return added;
}

Object* Object::FindChild(std::string_view child_name) const {
  for (const auto& child : children_) {
    if (child->name_ == child_name && !child->pending_destroy_)
      return child.get();
  }
  return nullptr;
}

// "A/B" looks up "A" here, then "B" below it. An empty path returns this object, and a missing
// step returns null.
Object* Object::FindDescendant(std::string_view path) const {
  const Object* at = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    at = at->FindChild(part);
    if (!at)
      return nullptr;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Object*>(at);
}

Scene::~Scene() = default;

}  // namespace engine
