/*
 * Vertex returns the index of each vertex it stores, Triangle and Quad append such indices as
 * given, and Build copies both lists, so the builder can keep growing afterwards.
 */
#include "scenes/art/mesh_builder.h"

#include <limits>
#include <stdexcept>

namespace starbore::art {

engine::Vec3 Normalized(engine::Vec3 v) {
  const float length = v.Length();
  // A zero vector has no direction, so it becomes +y instead of dividing by zero.
  return length > 0.0f ? v * (1.0f / length) : engine::Vec3{0.0f, 1.0f, 0.0f};
}

MeshBuilder::Index MeshBuilder::Vertex(engine::Vec3 position, engine::Vec3 normal, engine::Vec2 uv,
                                       engine::Color color) {
  // Tested before the append, so the last vertex accepted gets index 65535.
  if (vertices_.size() > std::numeric_limits<Index>::max())
    throw std::length_error("mesh past 65536 vertices");
  vertices_.push_back({position, Normalized(normal), uv, color});
  return static_cast<Index>(vertices_.size() - 1);
}

void MeshBuilder::Triangle(Index a, Index b, Index c) {
  indices_.insert(indices_.end(), {a, b, c});
}

void MeshBuilder::Quad(Index a, Index b, Index c, Index d) {
  Triangle(a, b, c);
  // Winds the same way as the first half, so both face one side.
  Triangle(a, c, d);
}

std::shared_ptr<const engine::Mesh> MeshBuilder::Build(std::string name) const {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->mesh_name = std::move(name);
  mesh->vertices = vertices_;
  mesh->indices = indices_;
  return mesh;
}

}  // namespace starbore::art
