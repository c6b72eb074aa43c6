/*
 * Parses scene value keys, checks a launch's values up front and writes them into a scene's
 * components. The check and the application share the key parser and SetField, so a value is
 * decoded and set the same way in both. The check stops at the first fault and returns it, while
 * application logs each problem and carries on with the remaining values.
 */
#include "platform/headless/scene_values.h"

#include <algorithm>

#include "engine/core/class_info.h"
#include "engine/core/world.h"
#include "platform/headless/component_lookup.h"
#include "platform/headless/object_path.h"

namespace platform::headless {
namespace {

// Looks inside nested arrays too, since a list may hold a reference at any depth.
bool NamesAnObject(const Json& value) {
  if (value.is_object())
    return true;
  if (value.is_array())
    return std::any_of(value.begin(), value.end(), NamesAnObject);
  return false;
}

// Returns an empty string on success, otherwise the reason from the field lookup, the decoding or
// the field's own setter.
std::string SetField(engine::Component& component, const std::string& field_name, const Json& json,
                     engine::World& world) {
  const engine::FieldInfo* field = component.Class().FindField(field_name);
  if (!field)
    return component.Class().name + " has no field \"" + field_name + "\"";
  Result<engine::Value> value = ValueFromJson(json, field->type_name(), world);
  if (!value)
    return value.error();
  return field->set(&component, *value, world);
}

}  // namespace

Result<SceneValueKey> ParseSceneValueKey(std::string_view key) {
  SceneValueKey parsed;
  std::string_view member = key;
  // The last bar splits the key, so a path may itself contain one. "Coins/Coin#4|Coin.value" gives
  // the path "Coins/Coin#4", the class "Coin" and the field "value".
  if (const std::size_t bar = key.rfind('|'); bar != std::string_view::npos) {
    parsed.path = std::string(key.substr(0, bar));
    member = key.substr(bar + 1);
    if (parsed.path.empty())
      return Fail("scene value key \"" + std::string(key) + "\" has an empty path");
  }
  // Searched only after the bar, so dots in the path do no harm. The first dot ends the class name
  // and any later ones stay in the field name.
  const std::size_t dot = member.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == member.size()) {
    return Fail("scene value key \"" + std::string(key) +
                "\" must be \"PATH|Class.field\" or \"Class.field\"");
  }
  parsed.class_name = std::string(member.substr(0, dot));
  parsed.field = std::string(member.substr(dot + 1));
  return parsed;
}

Status CheckSceneValues(const SceneValues& values, const std::vector<std::string>& scene_names,
                        engine::World* world) {
  for (const auto& [scene, entries] : values) {
    if (std::find(scene_names.begin(), scene_names.end(), scene) == scene_names.end())
      return Fail("scene_values: there is no scene \"" + scene + "\"");
    for (const auto& [key, json] : entries) {
      Result<SceneValueKey> parsed = ParseSceneValueKey(key);
      if (!parsed)
        return Fail("scene_values: " + parsed.error());
      const engine::ClassInfo* cls = engine::ClassRegistry::Find(parsed->class_name);
      if (!cls)
        return Fail("scene_values: " + scene + ": no class \"" + parsed->class_name + "\"");
      const engine::FieldInfo* field = cls->FindField(parsed->field);
      if (!field) {
        return Fail("scene_values: " + scene + ": " + cls->name + " has no field \"" +
                    parsed->field + "\"");
      }
      // Some values can't be tried out here: a reference needs the loaded scene's objects, a class
      // without a create function gives no instance, and a static field is not held by the scratch
      // instance.
      if (!world || field->is_static || !cls->create || NamesAnObject(json))
        continue;
      // The scratch component takes the value in place of a real one and is dropped at the end of
      // this step.
      const auto scratch = cls->create();
      const std::string error = SetField(*scratch, parsed->field, json, *world);
      if (!error.empty())
        return Fail("scene_values: " + scene + ": " + key + ": " + error);
    }
  }
  return {};
}

void ApplySceneValues(const std::map<std::string, Json>& values, engine::Scene& scene,
                      engine::World& world) {
  auto complain = [&](const std::string& key, const std::string& reason) {
    world.log().Write("Scene values: " + scene.name() + ": " + key + ": " + reason);
  };
  // Two passes are needed because the map is ordered by key text, which says nothing about which
  // entry is the more particular.
  for (const bool whole_class : {true, false}) {
    for (const auto& [key, json] : values) {
      Result<SceneValueKey> parsed = ParseSceneValueKey(key);
      if (!parsed) {
        // Both passes meet a malformed key, so only the first reports it.
        if (whole_class)
          complain(key, parsed.error());
        continue;
      }
      // Takes keys without a path in the first pass and keys with one in the second.
      if (parsed->path.empty() != whole_class)
        continue;
      std::vector<engine::Component*> targets;
      if (whole_class) {
        for (const auto& root : scene.roots())
          CollectComponentsNamed(*root, parsed->class_name, targets);
        if (targets.empty())
          complain(key, "no " + parsed->class_name + " in the scene");
      } else if (engine::Object* object = ResolveObjectPath(world, parsed->path); !object) {
        complain(key, "no object \"" + parsed->path + "\"");
      } else if (engine::Component* component = FindComponentNamed(*object, parsed->class_name)) {
        targets.push_back(component);
      } else {
        complain(key, "\"" + parsed->path + "\" has no " + parsed->class_name);
      }
      // Empty when the lookup above failed. A component that refuses the value is logged, and the
      // others still receive it.
      for (engine::Component* component : targets) {
        const std::string error = SetField(*component, parsed->field, json, world);
        if (!error.empty())
          complain(key, error);
      }
    }
  }
}

}  // namespace platform::headless
