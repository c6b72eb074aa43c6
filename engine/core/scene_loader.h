// The scenes a world can open, by name and in build order, and the requests to open one: at the
// frame's safe point, or in the background with a progress a test can hold. It builds nothing:
// the world takes the pending name at its safe point and runs the scene's builder.
//
// A background load grows its progress with unscaled time to 0.9, the ready point, in
// `async_load_seconds`; a ready load whose activation is allowed becomes the pending switch
// (progress 1, done) when no other switch is pending. A hold on a scene puts the progress of its
// loads at the held value at once, any value from 0 to 1, and keeps them from switching until it
// is released.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/async_load.h"
#include "engine/core/log.h"

namespace engine {

class World;

class SceneLoader {
 public:
  using Builder = std::function<void(World& world)>;
  // The progress at which a background load is ready to switch.
  static constexpr float kReady = 0.9f;

  SceneLoader(Log& log, float async_load_seconds);

  // Adds a scene at the end of the build order, or replaces the builder of one of that name.
  void Register(std::string name, Builder builder);
  bool Has(std::string_view name) const;
  std::vector<std::string> Names() const;
  // The builder of that scene; null for none.
  const Builder* Find(std::string_view name) const;

  // Asks for a switch at the next safe point; an unknown scene is logged and asks for nothing.
  void Request(std::string_view name);
  void Request(int build_index);
  // Starts a background load; an unknown scene is logged and its load never progresses.
  std::shared_ptr<AsyncLoad> RequestAsync(std::string_view name);
  void Hold(std::string scene, float progress);
  void Release(std::string_view scene);

  // Moves the background loads on by a frame of `unscaled_seconds`.
  void Advance(float unscaled_seconds);
  // The scene to switch to at this safe point, or empty; either way nothing is pending after.
  std::string TakePending() { return std::exchange(pending_, {}); }

 private:
  struct Entry {
    std::string name;
    Builder builder;
  };
  // The held progress for that scene, or a negative number when it is not held.
  float HeldAt(std::string_view scene) const;
  void LogUnknown(std::string_view name) const;

  Log* log_;
  float async_load_seconds_;
  std::vector<Entry> scenes_;
  std::string pending_;
  std::vector<std::shared_ptr<AsyncLoad>> loads_;
  std::vector<std::pair<std::string, float>> holds_;
};

}  // namespace engine
