// Scene values from a data file in resources/: which object, which component, which field.
//
//   {
//     // comments are allowed and say why a value is what it is
//     "LoadScene": {"LoadScene": {"NameScene": "Menu", "timeLoad": 2.0}},
//     "Canvas/Title": {"Label": {"text": "Starbore"}}
//   }
//
// Keys are object paths, or "*" for every component of the class in the scene (templates too);
// fields are set by name through each class's bound fields, so a
// misspelt name is reported, never ignored.
#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {
class World;
}

namespace starbore {

// The parsed file, or an empty object (with one log line) when it is missing or malformed.
nlohmann::json LoadSceneData(engine::World& world, std::string_view resource_path);
// Applies every value; each one that cannot be applied writes one log line and the rest go on.
void ApplySceneData(engine::World& world, const nlohmann::json& data);

}  // namespace starbore
