/*
 * Turns class, method and field names into calls through the engine's class registry. The call,
 * set and get helpers share one lookup, which takes the first active and enabled component of the
 * class, and the scene and pause functions are built on them. Failures come back as text in
 * `error`, except from the getter, which gives an empty value instead.
 */
#include "app/by_name.h"

#include "engine/core/class_info.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace starbore {
namespace {

engine::Component* FirstActive(engine::World& world, std::string_view class_name,
                               std::string& error) {
  const engine::ClassInfo* cls = engine::ClassRegistry::Find(class_name);
  if (!cls) {
    error = "no class " + std::string(class_name);
    return nullptr;
  }
  for (engine::Component* component : world.FindComponents(*cls, false)) {
    if (component->IsActiveAndEnabled())
      return component;
  }
  error = "no active " + std::string(class_name);
  return nullptr;
}

}  // namespace

bool CallByName(engine::World& world, std::string_view class_name, std::string_view method,
                std::span<const engine::Value> arguments, std::string& error) {
  engine::Component* component = FirstActive(world, class_name, error);
  if (!component)
    return false;
  // The argument count is part of the lookup, so the name alone is not enough to find a method.
  const engine::MethodInfo* info =
      component->Class().FindMethod(method, static_cast<int>(arguments.size()));
  if (!info) {
    error = std::string(class_name) + " has no method " + std::string(method);
    return false;
  }
  // An empty `error` is what counts as success, so text left from an earlier call would read as a
  // failure.
  error.clear();
  info->call(component, arguments, world, error);
  return error.empty();
}

bool SetByName(engine::World& world, std::string_view class_name, std::string_view field,
               const engine::Value& value, std::string& error) {
  engine::Component* component = FirstActive(world, class_name, error);
  if (!component)
    return false;
  const engine::FieldInfo* info = component->Class().FindField(field);
  // A field bound without a setter is reported like one that does not exist.
  if (!info || !info->set) {
    error = std::string(class_name) + " has no field " + std::string(field);
    return false;
  }
  error = info->set(component, value, world);
  return error.empty();
}

engine::Value GetByName(engine::World& world, std::string_view class_name, std::string_view field) {
  std::string error;
  const engine::Component* component = FirstActive(world, class_name, error);
  const engine::FieldInfo* info = component ? component->Class().FindField(field) : nullptr;
  if (!info || !info->get)
    return {};
  return info->get(component);
}

void OpenSceneThroughLoader(engine::World& world, const std::string& scene) {
  std::string error;
  // The target is set before GoScene is called, and a failed set skips the call. Either failure
  // leaves its reason in `error` for the log line below, and the scene is then opened directly.
  if (SetByName(world, "LoadScene", "NameScene", engine::Value(scene), error) &&
      CallByName(world, "LoadScene", "GoScene", {}, error)) {
    return;
  }
  world.log().Write("Desktop: " + error + "; opening " + scene + " directly");
  world.LoadScene(scene);
}

void PauseRun(engine::World& world, const engine::Log& log, bool pause) {
  const engine::Value argument[] = {engine::Value(pause)};
  std::string error;
  if (!CallByName(world, "Controller", "Pause", argument, error))
    log.Write("Run: cannot pause the run: " + error);
}

bool RunPauseWindowOpen(engine::World& world) {
  // With no active Pause component the value is not a bool, so the answer is false. When upTime is
  // false the window counts as open, and when it is true it does not.
  const engine::Value closing = GetByName(world, "Pause", "upTime");
  return closing.Is<bool>() && !*closing.As<bool>();
}

bool CheckSceneName(const engine::World& world, const std::string& scene, std::string& error) {
  if (world.HasScene(scene))
    return true;
  // On failure the text reads like: no scene "X"; the scenes are A B. On success `error` is left
  // as it was.
  error = "no scene \"" + scene + "\"; the scenes are";
  for (const std::string& name : world.SceneNames())
    error += " " + name;
  return false;
}

}  // namespace starbore
