// A backdrop layer: a plane square to the camera's view at the layer's distance along it, as wide
// as the view, its material's texture repeated every `tile_size` world units across the plane and
// shifted by the material's "_MainTex" offset (in repeats). So a layer moves with parallax as the
// camera moves and grows as it closes in, and its material's offsets scroll it.
//
// The layers in view are composed into one opaque draw behind everything else the camera sees:
// the farthest layer that is not additive is the sky (times the material's "_Exposure", 1 when
// unset), the additive ones add their light over it. An additive layer may also carry a flicker
// texture ("_FlickerTex", repeated every `flicker_tile_size` units and shifted by its own offset)
// that multiplies its light while its material's "_isFlickering" is 1. Layers replace the sky
// meshes and the renderer's own stars for that frame.
#pragma once

#include "engine/render/material_renderer.h"

namespace engine {

class LayerRenderer final : public MaterialRenderer {
  ENGINE_CLASS(LayerRenderer, MaterialRenderer)
 public:
  // The composed draw takes this many layers; farther ones beyond it are left out.
  static constexpr int kMaxLayers = 4;

  float tile_size = 10;          // world units
  float flicker_tile_size = 10;  // world units
  bool additive = true;

  LayerRenderer() = default;
  LayerRenderer(const LayerRenderer& other) = default;
  LayerRenderer& operator=(const LayerRenderer& other) = default;
  bool IsDrawn() const { return IsActiveAndEnabled() && material != nullptr; }
};

}  // namespace engine
