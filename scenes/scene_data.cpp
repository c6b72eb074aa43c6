/*
 * Reads a JSON resource and writes its values into the bound fields of a world's components.
 * LoadSceneData turns the text into a JSON object, or an empty one on failure, and ApplySceneData
 * walks it by object path, class name and field name. ApplyFields does the last level, converting
 * a value to the field's type and calling its setter. Paths are looked up as the data is applied,
 * so the objects must exist by then.
 */
#include "scenes/scene_data.h"

#include <limits>
#include <string>

#include "engine/core/json_limits.h"
#include "engine/core/json_value.h"
#include "engine/core/world.h"

namespace starbore {

nlohmann::json LoadSceneData(engine::World& world, std::string_view resource_path) {
  auto text = world.resources().LoadText(resource_path);
  if (!text) {
    world.log().Write("Scene data: " + std::string(resource_path) + " is missing");
    return nlohmann::json::object();
  }
  // Nesting past any data file's is refused before it is parsed: turning it into values recurses.
  engine::JsonLimits limits;
  // Member counts get the largest size_t, so a file is not refused for having many keys.
  limits.max_members = limits.max_all_members = std::numeric_limits<std::size_t>::max();
  limits.comments = true;
  if (const std::string excess = engine::CheckJsonLimits(*text, limits); !excess.empty()) {
    world.log().Write("Scene data: " + std::string(resource_path) + " is not a valid data file (" +
                      excess + ")");
    return nlohmann::json::object();
  }
  nlohmann::json data = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false,
                                              /*ignore_comments=*/true);
  // With exceptions off, a syntax error yields a discarded value. A valid file whose top level is
  // an array is refused too, as the top level must map paths to components.
  if (data.is_discarded() || !data.is_object()) {
    world.log().Write("Scene data: " + std::string(resource_path) + " is not a valid data file");
    return nlohmann::json::object();
  }
  return data;
}

namespace {

void ApplyFields(engine::World& world, const std::string& path, const std::string& class_name,
                 engine::Component& component, const nlohmann::json& fields,
                 const engine::ObjectResolver& resolve) {
  for (const auto& [field_name, json] : fields.items()) {
    const engine::FieldInfo* field = component.Class().FindField(field_name);
    if (!field) {
      world.log().Write("Scene data: " + class_name + " has no field " + field_name);
      continue;
    }
    engine::Value value;
    std::string error;
    // The setter runs after a successful conversion; it returns an error text, empty on success,
    // so both failures share one log line.
    if (!engine::JsonToValue(json, field->type_name(), resolve, value, error) ||
        !(error = field->set(&component, value, world)).empty()) {
      world.log().Write("Scene data: " + path + " " + class_name + "." + field_name + ": " + error);
    }
  }
}

}  // namespace

void ApplySceneData(engine::World& world, const nlohmann::json& data) {
  const engine::ObjectResolver resolve = [&world](std::string_view path) {
    return world.FindByPath(path);
  };
  // nlohmann::json keeps keys sorted, so "*" comes before a path starting with a letter, and a
  // named object's value overrides the general one.
  for (const auto& [path, components] : data.items()) {
    const bool every = path == "*";
    engine::Object* object = every ? nullptr : world.FindByPath(path);
    if ((!every && !object) || !components.is_object()) {
      world.log().Write("Scene data: no object at " + path);
      continue;
    }
    for (const auto& [class_name, fields] : components.items()) {
      const engine::ClassInfo* cls = engine::ClassRegistry::Find(class_name);
      std::vector<engine::Component*> targets;
      if (cls && every) {
        targets = world.FindComponents(*cls, /*include_inactive=*/true);
      } else if (cls) {
        if (engine::Component* c = object->GetComponent(*cls))
          targets.push_back(c);
      }
      // An unknown class leaves `targets` empty, so it is reported like an object without that
      // component.
      if (targets.empty() || !fields.is_object()) {
        world.log().Write("Scene data: " + path + " has no " + class_name);
        continue;
      }
      for (engine::Component* component : targets)
        ApplyFields(world, path, class_name, *component, fields, resolve);
    }
  }
}

}  // namespace starbore
