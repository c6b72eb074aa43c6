// A one-slider panel for the exposure of the scene's sky (engine/render/sky_material.h).
#pragma once

#include "engine/core/class_binder.h"
#include "engine/render/material_renderer.h"

namespace starbore {

class IntensityControl final : public engine::Behaviour {
  ENGINE_CLASS(IntensityControl, engine::Behaviour)
 public:
  void Update() override;
  void OnGui(engine::ImmediateUi& ui) override;

 private:
  float exposure = 1;
  // The sky found last; looked for again once its scene is gone.
  engine::Ref<engine::MaterialRenderer> sky_;
};

}  // namespace starbore
