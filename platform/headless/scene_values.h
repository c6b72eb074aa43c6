// Values a launch puts into a scene's objects each time that scene loads, after its objects exist
// and before any of them runs a creation step: how a test tunes a scene without editing it.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/launch_options.h"
#include "platform/headless/result.h"

namespace engine {
class Scene;
class World;
}  // namespace engine

namespace platform::headless {

struct SceneValueKey {
  std::string path;  // empty: every object of the class in the scene
  std::string class_name;
  std::string field;
};

// "PATH|Class.field" or "Class.field".
Result<SceneValueKey> ParseSceneValueKey(std::string_view key);

// Checks that every scene, class and field named exists. With a world, also decodes each value
// that names no object against its field's type on a fresh instance of the class.
Status CheckSceneValues(const SceneValues& values, const std::vector<std::string>& scene_names,
                        engine::World* world);

// Puts the values into a scene just built: values for a whole class first, then those for one
// object, so the more particular one wins. A value that cannot be put writes one log line.
void ApplySceneValues(const std::map<std::string, Json>& values, engine::Scene& scene,
                      engine::World& world);

}  // namespace platform::headless
