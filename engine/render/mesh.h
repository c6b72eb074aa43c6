// Triangle geometry made by the game's own code (tube segments, obstacles, balls...).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
  Color color;
};

struct Mesh {
  std::string mesh_name;
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;

  const std::string& name() const { return mesh_name; }
};

}  // namespace engine
