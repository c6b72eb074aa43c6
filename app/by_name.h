// Reaches a game component through the engine's reflection, by the names its class binds, so
// the desktop and browser entry points drive the game (pause the run, open a scene) and the
// browser's test hook reads it without its headers.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/core/value.h"

namespace engine {
class Log;
class World;
}  // namespace engine

namespace starbore {

// Calls `method` on the first active component of class `class_name`. False, with the reason in
// `error`, when there is no such class, component or method, or the call fails.
bool CallByName(engine::World& world, std::string_view class_name, std::string_view method,
                std::span<const engine::Value> arguments, std::string& error);
// Sets `field` on that component the same way.
bool SetByName(engine::World& world, std::string_view class_name, std::string_view field,
               const engine::Value& value, std::string& error);
// The value of `field` on the first active component of that class; null when there is no
// such component or field.
engine::Value GetByName(engine::World& world, std::string_view class_name, std::string_view field);

// Opens `scene` the way the first scene's loader would: its target replaced, its wait cut
// short, so the sound manager wakes and the fade plays as in a real start. Without a loader
// (one line in the log) the scene opens directly.
void OpenSceneThroughLoader(engine::World& world, const std::string& scene);
// Pauses or resumes the run through its controller; a line in `log` when there is no run.
void PauseRun(engine::World& world, const engine::Log& log, bool pause);
// The run's pause window is open and not on its way out after a resume.
bool RunPauseWindowOpen(engine::World& world);
// True when the world has a scene of that name; otherwise false, with the names it has in
// `error`.
bool CheckSceneName(const engine::World& world, const std::string& scene, std::string& error);

}  // namespace starbore
