// The small-star layer: scrolls its texture and its flicker texture at speeds of their own and
// switches the flicker on or off, through its renderer's material ("_MainTex" and "_FlickerTex"
// offsets, "_isFlickering"). The tuning panel changes the speeds and the switch while it runs.
#pragma once

#include "engine/core/class_binder.h"
#include "engine/render/material_renderer.h"

namespace starbore {

class StarFlickering final : public engine::Behaviour {
  ENGINE_CLASS(StarFlickering, engine::Behaviour)
 public:
  engine::Ref<engine::MaterialRenderer> renderer;
  engine::Vec2 scrollSpeed;   // texture repeats per second
  engine::Vec2 flickerSpeed;  // texture repeats per second
  bool enableFlickering = false;

  // `input` wrapped into [0, 1).
  static float LoopAndClampValue(float input);
  void Update() override;

 private:
  engine::Vec2 offset;         // each component in [0, 1)
  engine::Vec2 flickerOffset;  // each component in [0, 1)
};

}  // namespace starbore
