// Base of the components that draw with a shared material (meshes, sprites, backdrop layers):
// the material and its parameters by name, as effects and tools drive them.
#pragma once

#include <memory>
#include <string_view>

#include "engine/core/class_binder.h"
#include "engine/render/material.h"

namespace engine {

class MaterialRenderer : public Component {
  ENGINE_CLASS(MaterialRenderer, Component)
 public:
  std::shared_ptr<Material> material;

  MaterialRenderer() = default;
  MaterialRenderer(const MaterialRenderer& other) = default;
  MaterialRenderer& operator=(const MaterialRenderer& other) = default;

  // Parameters of the shared material by name: a change reaches every renderer that shares it.
  // Without a material a read gives a material's defaults (0, white) and a write logs one line.
  float GetFloat(std::string_view parameter) const;
  void SetFloat(std::string_view parameter, float value);
  Color GetColor(std::string_view parameter) const;
  void SetColor(std::string_view parameter, Color value);
  Vec2 GetTextureOffset(std::string_view parameter) const;
  void SetTextureOffset(std::string_view parameter, Vec2 value);

 private:
  bool HasMaterialToSet() const;
};

}  // namespace engine
