// Everything the game adds to a world: its classes, its mixer, its sounds and its scenes. Every
// entry point (the desktop game, the browser game, the harness, the simulator) installs the game
// this way and then opens kFirstScene.
#pragma once

#include <memory>
#include <span>

namespace engine {
class AudioClip;
class World;
}  // namespace engine

namespace starbore {

inline constexpr const char* kFirstScene = "Loading";

// Idempotent; also called by InstallGame.
void RegisterGameClasses();
// With the process's shared clips, every track made (music::GameAudio), so a world sounds the
// same on every run.
void InstallGame(engine::World& world);
// With `sounds` in their place (every clip music::MakeGameAudio names), such as the desktop's,
// whose music is made while it is heard.
void InstallGame(engine::World& world,
                 std::span<const std::shared_ptr<const engine::AudioClip>> sounds);

}  // namespace starbore
