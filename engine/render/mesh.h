// Triangle geometry made by the game's own code (tube segments, obstacles, balls...).
#pragma once

#include <cstdint>
#include <memory>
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
  // A coarser version drawn in this one's place once all of it lies at least `far_from` world
  // units ahead of the camera: far off, fewer triangles look the same and cost less to set up.
  std::shared_ptr<const Mesh> far;
  float far_from = 0;

  const std::string& name() const { return mesh_name; }
};

}  // namespace engine
