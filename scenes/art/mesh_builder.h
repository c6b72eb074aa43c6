// Accumulates vertices and triangles into an engine::Mesh. A triangle's front is the side its
// geometric normal cross(b - a, c - a) points to; vertex normals are given per vertex and are
// normalized on the way in.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/mesh.h"

namespace starbore::art {

class MeshBuilder {
 public:
  using Index = std::uint16_t;

  // Throws std::length_error past 65536 vertices, the reach of 16-bit indices.
  Index Vertex(engine::Vec3 position, engine::Vec3 normal, engine::Vec2 uv,
               engine::Color color = {});
  void Triangle(Index a, Index b, Index c);
  // a, b, c, d in order around the quad; split along a-c.
  void Quad(Index a, Index b, Index c, Index d);

  std::size_t vertex_count() const { return vertices_.size(); }
  std::shared_ptr<const engine::Mesh> Build(std::string name) const;

 private:
  std::vector<engine::MeshVertex> vertices_;
  std::vector<Index> indices_;
};

engine::Vec3 Normalized(engine::Vec3 v);

}  // namespace starbore::art
