// What the harness needs to know of a game: how to put its classes and scenes into a fresh world,
// and which scene opens first. The real game and small test games plug in the same way.
#pragma once

#include <functional>
#include <string>

namespace engine {
class World;
}

namespace platform::headless {

struct GameDefinition {
  // Adds the game's classes to engine::ClassRegistry and its scenes to the world; runs once for
  // every launch, before the first scene opens. It may set the game's physics step as well.
  std::function<void(engine::World& world)> install;
  std::string first_scene;
  // The folder text resources are read from, unless a launch replaces a path.
  std::string resources_root = "resources";
};

}  // namespace platform::headless
