// A pulsing glow: its renderer's "_Color" goes white with an opacity that rises from `minAlpha`
// to 1 and falls back, each rise and the fall after it lasting a duration drawn anew at the
// bottom of every pulse.
#pragma once

#include "engine/core/class_binder.h"
#include "engine/render/material_renderer.h"

namespace starbore {

class ShieldPulse final : public engine::Behaviour {
  ENGINE_CLASS(ShieldPulse, engine::Behaviour)
 public:
  float minAlpha = 0;
  float minPulseTime = 0, maxPulseTime = 0;  // seconds a rise or a fall lasts
  engine::Ref<engine::MaterialRenderer> mainRenderer;

  // min + (max - min) * percentageBetween, unclamped.
  static float Lerp(float min, float max, float percentageBetween);
  void Start() override;
  void Update() override;

 private:
  float cycleDuration = 0;
  float pulseTime = 0;
  float pulseDirection = -1;  // +1 rising, -1 falling
};

}  // namespace starbore
