// Names objects for tests: the path segments from a root down to the object, joined by "/"
// ("Canvas/GameOver/Result", "Coins/Coin#4"). A path stays with its object while it lives.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class Object;
class World;
}  // namespace engine

namespace platform::headless {

std::string ObjectPath(const engine::Object& object);

// The object a path names, as the world's own FindByPath resolves it (the scene data and the
// desktop's keys name objects the same way); an empty path names nothing.
engine::Object* ResolveObjectPath(const engine::World& world, std::string_view path);

// Marked for removal at the frame's safe point, itself or through a parent.
bool IsBeingRemoved(const engine::Object& object);

}  // namespace platform::headless
