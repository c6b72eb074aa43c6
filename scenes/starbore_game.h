// Everything the game adds to a world: its classes, its mixer, its sounds and its scenes. Every
// entry point (the desktop game, the browser game, the harness, the simulator) installs the game
// this way and then opens kFirstScene.
#pragma once

namespace engine {
class World;
}

namespace starbore {

inline constexpr const char* kFirstScene = "Loading";

// When the synthesized music is ready. kComplete: InstallGame returns with every track made, so
// a world sounds the same on every run. kMadeByCaller: the tracks are silent until the caller's
// music::FinishGameMusic fills them, so a window can open without waiting for the music.
enum class GameMusic { kComplete, kMadeByCaller };

// Idempotent; also called by InstallGame.
void RegisterGameClasses();
void InstallGame(engine::World& world, GameMusic music);
// With the music complete.
void InstallGame(engine::World& world);

}  // namespace starbore
