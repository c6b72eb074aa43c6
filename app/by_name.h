// Reaches a game component through the engine's reflection, by the names its class binds, so
// the desktop and browser entry points drive the game (pause the run, open a scene) and the
// browser's test hook reads it without its headers.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/core/value.h"

namespace engine {
class World;
}

namespace starbore {

// Calls `method` on the first active component of class `class_name`. False, with the reason in
// `error`, when there is no such class, component or method, or the call fails.
bool CallByName(engine::World& world, std::string_view class_name, std::string_view method,
                std::span<const engine::Value> arguments, std::string& error);
// Sets `field` on that component the same way.
bool SetByName(engine::World& world, std::string_view class_name, std::string_view field,
               const engine::Value& value, std::string& error);
// Reads `field` of that component into `value` the same way.
bool GetByName(engine::World& world, std::string_view class_name, std::string_view field,
               engine::Value& value, std::string& error);

}  // namespace starbore
