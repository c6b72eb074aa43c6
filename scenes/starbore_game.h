// Everything the game adds to a world: its classes, its mixer, its sounds and its scenes. Every
// entry point (the desktop game, the browser game, the harness, the simulator) installs the game
// this way and then opens kFirstScene.
#pragma once

namespace engine {
class World;
}

namespace starbore {

inline constexpr const char* kFirstScene = "Loading";

// Idempotent; also called by InstallGame.
void RegisterGameClasses();
void InstallGame(engine::World& world);

}  // namespace starbore
