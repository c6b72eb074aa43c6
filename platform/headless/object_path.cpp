/*
 * Turns objects into paths and back through the world, and tells whether an object is on its way
 * out.
 */
#include "platform/headless/object_path.h"

#include "engine/core/world.h"

namespace platform::headless {

std::string ObjectPath(const engine::Object& object) {
  return engine::World::PathOf(object);
}

engine::Object* ResolveObjectPath(const engine::World& world, std::string_view path) {
  return path.empty() ? nullptr : world.FindByPath(path);
}

bool IsBeingRemoved(const engine::Object& object) {
  // The walk starts at the object itself and ends after the root, whose parent is null.
  for (const engine::Object* o = &object; o; o = o->parent()) {
    if (o->IsPendingDestroy())
      return true;
  }
  return false;
}

}  // namespace platform::headless
