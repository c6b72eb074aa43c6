/*
 * Compares a name with each class along the base chain, from the class itself up to the root, and
 * builds on that check both a first-match lookup on one object and a parents-first collection over
 * a whole subtree.
 */
#include "platform/headless/component_lookup.h"

#include "engine/core/object.h"

namespace platform::headless {

bool ClassIsNamed(const engine::ClassInfo& cls, std::string_view class_name) {
  for (const engine::ClassInfo* c = &cls; c; c = c->base) {
    if (c->name == class_name)
      return true;
  }
  return false;
}

engine::Component* FindComponentNamed(const engine::Object& object, std::string_view class_name) {
  for (const auto& component : object.components()) {
    if (ClassIsNamed(component->Class(), class_name))
      return component.get();
  }
  return nullptr;
}

void CollectComponentsNamed(const engine::Object& object, std::string_view class_name,
                            std::vector<engine::Component*>& out) {
  // Matches are appended to out, so entries already there stay.
  for (const auto& component : object.components()) {
    if (ClassIsNamed(component->Class(), class_name))
      out.push_back(component.get());
  }
  for (const auto& child : object.children())
    CollectComponentsNamed(*child, class_name, out);
}

}  // namespace platform::headless
