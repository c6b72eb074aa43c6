// A scene being opened in the background (SceneLoader::RequestAsync); the switch happens at a
// frame's safe point once `progress` has reached 0.9 and activation is allowed.
#pragma once

#include <string>

namespace engine {

struct AsyncLoad {
  std::string scene;
  float progress = 0;
  bool allow_scene_activation = true;
  bool is_done = false;
};

}  // namespace engine
