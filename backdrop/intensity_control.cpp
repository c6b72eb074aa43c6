/*
 * Lets one slider set the sky's exposure: OnGui edits the value and the next Update hands it to
 * the sky's material.
 */
#include "backdrop/intensity_control.h"

#include "engine/core/world.h"
#include "engine/render/sky_material.h"
#include "engine/ui/immediate_ui.h"

namespace starbore {

ENGINE_DEFINE_CLASS(IntensityControl)
void IntensityControl::Bind(engine::ClassBinder<IntensityControl>& bind) {
  bind.Field("exposure", &IntensityControl::exposure);
}

void IntensityControl::Update() {
  if (!sky_)
    sky_ = engine::FindSkyRenderer(world());
  // Written every frame, not just on a change, so a newly found sky takes the current value too.
  if (sky_ && sky_->material)
    sky_->material->SetFloat("_Exposure", exposure);
}

void IntensityControl::OnGui(engine::ImmediateUi& ui) {
  ui.BeginVertical(150);
  ui.Label("Intensity");
  ui.Slider("Intensity", exposure, 0.25f, 4);
  ui.EndVertical();
}

}  // namespace starbore
