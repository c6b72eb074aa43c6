/*
 * Gives the component base class its reflection table, its way to the node and world through the
 * owning object, and its enabled switch. The table is filled by hand because ClassBinder needs a
 * base class to start from.
 */
#include "engine/core/component.h"

#include "engine/core/class_binder.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine {

const ClassInfo& Component::StaticClass() {
  static const ClassInfo info = [] {
    ClassInfo c;
    c.name = "Component";
    FieldInfo enabled;
    enabled.name = "enabled";
    enabled.type_name = &FieldCodec<bool>::TypeName;
    enabled.get = [](const Component* self) { return Value(self->enabled()); };
    enabled.set = [](Component* self, const Value& v, World&) -> std::string {
      const bool* b = v.As<bool>();
      if (!b)
        return std::string("expected a bool, got ") + v.KindName();
      self->SetEnabled(*b);
      return {};
    };
    c.fields.push_back(std::move(enabled));
    return c;
  }();
  return info;
}

const ClassInfo& Component::Class() const {
  return StaticClass();
}

// Valid only while attached, since object_ is dereferenced without a check.
Node& Component::node() const {
  return object_->node();
}
World& Component::world() const {
  return object_->world();
}

void Component::SetEnabled(bool enabled) {
  if (enabled == enabled_)
    return;
  enabled_ = enabled;
  // Without an active object the new value is only stored, and no enable step runs.
  if (object_ && object_->IsActiveInHierarchy())
    OnEnabledChanged();
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && object_ && object_->IsActiveInHierarchy();
}

Assets& AssetsOf(World& world) {
  return world.assets();
}

}  // namespace engine
