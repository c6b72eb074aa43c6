// Draws a mesh with a material at its object's pose, while enabled and active.
#pragma once

#include <memory>

#include "engine/core/class_binder.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshRenderer final : public Component {
  ENGINE_CLASS(MeshRenderer, Component)
 public:
  std::shared_ptr<const Mesh> mesh;
  std::shared_ptr<Material> material;

  MeshRenderer() = default;
  MeshRenderer(const MeshRenderer& other) = default;
  // Drawn this frame: enabled, active, with a mesh.
  bool IsDrawn() const { return IsActiveAndEnabled() && mesh != nullptr; }
};

}  // namespace engine
