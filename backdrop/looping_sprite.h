// The large-star layer: scrolls its renderer's texture ("_MainTex" offset) at a steady speed
// that the tuning panel may change while it runs.
#pragma once

#include "engine/core/class_binder.h"
#include "engine/render/material_renderer.h"

namespace starbore {

class LoopingSprite final : public engine::Behaviour {
  ENGINE_CLASS(LoopingSprite, engine::Behaviour)
 public:
  engine::Ref<engine::MaterialRenderer> renderer;
  engine::Vec2 scrollSpeed;  // texture repeats per second

  void Update() override;

 private:
  engine::Vec2 offset;  // each component in [0, 1)
};

}  // namespace starbore
