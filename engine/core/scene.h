// A loaded scene: its name and the root objects it owns.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.h"

namespace engine {

class Object;

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }

 private:
  friend class World;
  std::string name_;
  std::vector<std::unique_ptr<Object>> roots_;
  // Bare names of removed roots, which later roots of this scene do not take back.
  std::vector<std::string> retired_segments_;
  // Copies of templates kept for World::Copy to hand out: the template and its spares, out of
  // the scene's trees, with room for as many as were made ahead.
  struct CopyPool {
    Ref<Object> original;
    std::vector<std::unique_ptr<Object>> spares;
  };
  std::vector<CopyPool> pools_;
};

}  // namespace engine
