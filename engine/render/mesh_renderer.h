// Draws a mesh with a material at its object's pose, while enabled and active.
#pragma once

#include <memory>

#include "engine/render/material_renderer.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshRenderer final : public MaterialRenderer {
  ENGINE_CLASS(MeshRenderer, MaterialRenderer)
 public:
  std::shared_ptr<const Mesh> mesh;

  MeshRenderer() = default;
  MeshRenderer(const MeshRenderer& other) = default;
  MeshRenderer& operator=(const MeshRenderer& other) = default;
  // Drawn this frame: enabled, active, with a mesh.
  bool IsDrawn() const { return IsActiveAndEnabled() && mesh != nullptr; }
};

}  // namespace engine
