#include "scenes/scene_data.h"

#include "engine/core/json_value.h"
#include "engine/core/world.h"

namespace starbore {

nlohmann::json LoadSceneData(engine::World& world, std::string_view resource_path) {
  auto text = world.resources().LoadText(resource_path);
  if (!text) {
    world.log().Write("Scene data: " + std::string(resource_path) + " is missing");
    return nlohmann::json::object();
  }
  nlohmann::json data = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false,
                                              /*ignore_comments=*/true);
  if (data.is_discarded() || !data.is_object()) {
    world.log().Write("Scene data: " + std::string(resource_path) + " is not a valid data file");
    return nlohmann::json::object();
  }
  return data;
}

void ApplySceneData(engine::World& world, const nlohmann::json& data) {
  const engine::ObjectResolver resolve = [&world](std::string_view path) {
    return world.FindByPath(path);
  };
  for (const auto& [path, components] : data.items()) {
    engine::Object* object = world.FindByPath(path);
    if (!object || !components.is_object()) {
      world.log().Write("Scene data: no object at " + path);
      continue;
    }
    for (const auto& [class_name, fields] : components.items()) {
      const engine::ClassInfo* cls = engine::ClassRegistry::Find(class_name);
      engine::Component* component = cls ? object->GetComponent(*cls) : nullptr;
      if (!component || !fields.is_object()) {
        world.log().Write("Scene data: " + path + " has no " + class_name);
        continue;
      }
      for (const auto& [field_name, json] : fields.items()) {
        const engine::FieldInfo* field = component->Class().FindField(field_name);
        if (!field) {
          world.log().Write("Scene data: " + class_name + " has no field " + field_name);
          continue;
        }
        engine::Value value;
        std::string error;
        if (!engine::JsonToValue(json, field->type_name(), resolve, value, error) ||
            !(error = field->set(component, value, world)).empty()) {
          world.log().Write("Scene data: " + path + " " + class_name + "." + field_name + ": " +
                            error);
        }
      }
    }
  }
}

}  // namespace starbore
