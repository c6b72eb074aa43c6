// Draws a sprite's picture as a flat quad in its object's x-y plane (seen from a camera that
// looks along +z), tinted by its own colour and its material's "_Color". The material's shader
// says how it blends: "additive" adds light (glows), anything else blends by alpha. Sprites
// are drawn after the scene's solid meshes and its backdrop, back to front, the ones sharing a
// texture and a blend together in one draw.
#pragma once

#include <memory>

#include "engine/render/material_renderer.h"
#include "engine/ui/sprite.h"

namespace engine {

class SpriteRenderer final : public MaterialRenderer {
  ENGINE_CLASS(SpriteRenderer, MaterialRenderer)
 public:
  std::shared_ptr<const Sprite> sprite;
  Color color{1, 1, 1, 1};
  Vec2 size{1, 1};  // world units at a scale of 1, centred on the object
  // Higher orders draw later, over lower ones, whatever their depth.
  int sorting_order = 0;

  SpriteRenderer() = default;
  SpriteRenderer(const SpriteRenderer& other) = default;
  SpriteRenderer& operator=(const SpriteRenderer& other) = default;
  // Drawn this frame: enabled, active, with a sprite.
  bool IsDrawn() const { return IsActiveAndEnabled() && sprite != nullptr; }
};

}  // namespace engine
