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

// The object a path names among the world's roots (the active scene's, then the kept ones). A
// bare name is the first active object of that name anywhere, else the first inactive one, else
// a root with that path segment. Along a longer path each part is a path segment, or failing
// that the name of a child (active ones first). Objects being removed are not found.
engine::Object* ResolveObjectPath(const engine::World& world, std::string_view path);

// Marked for removal at the frame's safe point, itself or through a parent.
bool IsBeingRemoved(const engine::Object& object);

}  // namespace platform::headless
