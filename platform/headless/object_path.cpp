#include "platform/headless/object_path.h"

#include <vector>

#include "engine/core/world.h"

namespace platform::headless {

std::string ObjectPath(const engine::Object& object) {
  std::vector<const engine::Object*> chain;
  for (const engine::Object* o = &object; o; o = o->parent())
    chain.push_back(o);
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!path.empty())
      path += '/';
    path += (*it)->path_segment();
  }
  return path;
}

namespace {

template <class List>
engine::Object* Pick(const List& candidates, std::string_view part) {
  for (engine::Object* o : candidates) {
    if (o->path_segment() == part)
      return o;
  }
  engine::Object* inactive = nullptr;
  for (engine::Object* o : candidates) {
    if (o->name() != part)
      continue;
    if (o->IsActiveInHierarchy())
      return o;
    if (!inactive)
      inactive = o;
  }
  return inactive;
}

std::vector<engine::Object*> LiveChildren(const engine::Object& parent) {
  std::vector<engine::Object*> live;
  for (const auto& child : parent.children()) {
    if (!child->IsPendingDestroy())
      live.push_back(child.get());
  }
  return live;
}

}  // namespace

engine::Object* ResolveObjectPath(const engine::World& world, std::string_view path) {
  if (path.empty())
    return nullptr;
  const std::vector<engine::Object*> roots = world.Roots();
  if (path.find('/') == std::string_view::npos) {
    if (engine::Object* found = world.Find(path))
      return found;
    for (engine::Object* root : roots) {
      if (root->path_segment() == path)
        return root;
    }
    return nullptr;
  }
  engine::Object* at = nullptr;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos)
      end = path.size();
    const std::string_view part = path.substr(start, end - start);
    at = at ? Pick(LiveChildren(*at), part) : Pick(roots, part);
    if (!at)
      return nullptr;
    start = end + 1;
  }
  return at;
}

bool IsBeingRemoved(const engine::Object& object) {
  for (const engine::Object* o = &object; o; o = o->parent()) {
    if (o->IsPendingDestroy())
      return true;
  }
  return false;
}

}  // namespace platform::headless
