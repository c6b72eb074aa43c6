/*
 * Resolves each action from names to a call at the moment the control fires: the target handle,
 * the registered class, the component on that object, then the method. Nothing resolved is kept
 * for the next firing. An error a method reports is logged and does not hold back the bindings or
 * listeners after it.
 */
#include "engine/ui/event_binding.h"

#include "engine/core/class_info.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine {

void ControlEvent::Fire(World& world, const Value& control_value) const {
  for (const EventBinding& binding : bindings) {
    Object* target = binding.target.get();
    if (!target) {
      world.log().Write("Interface: a control's action \"" + binding.method +
                        "\" has no target object any more");
      continue;
    }
    const ClassInfo* cls = ClassRegistry::Find(binding.component);
    Component* component = cls ? target->GetComponent(*cls) : nullptr;
    if (!component) {
      world.log().Write("Interface: " + target->name() + " has no " + binding.component +
                        " for the action \"" + binding.method + "\"");
      continue;
    }
    // The argument count is part of the lookup. With pass_value set, a one-argument method is
    // sought even if the control's value is null; without it, a null `argument` selects the method
    // that takes none.
    const bool has_argument = binding.pass_value || !binding.argument.IsNull();
    const MethodInfo* method = component->Class().FindMethod(binding.method, has_argument ? 1 : 0);
    if (!method) {
      world.log().Write("Interface: " + binding.component + " has no method \"" + binding.method +
                        "\" for a control's action");
      continue;
    }
    const Value argument = binding.pass_value ? control_value : binding.argument;
    const World::ActingScope acting(world, component->object());
    std::string error;
    if (has_argument) {
      method->call(component, std::span<const Value>(&argument, 1), world, error);
    } else {
      method->call(component, {}, world, error);
    }
    if (!error.empty()) {
      world.log().Write("Interface: action \"" + binding.method + "\" failed: " + error);
    }
  }
  for (const auto& listener : listeners_)
    listener(control_value);
}

}  // namespace engine
