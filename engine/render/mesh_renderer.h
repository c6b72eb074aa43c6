// Draws a mesh with a material at its object's pose, while enabled and active.
#pragma once

#include <memory>
#include <string_view>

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

  // Parameters of the shared material by name: a change reaches every renderer that shares it.
  // Without a material a read gives a material's defaults (0, white) and a write logs one line.
  float GetFloat(std::string_view parameter) const;
  void SetFloat(std::string_view parameter, float value);
  Color GetColor(std::string_view parameter) const;
  void SetColor(std::string_view parameter, Color value);

 private:
  bool HasMaterialToSet() const;
};

}  // namespace engine
