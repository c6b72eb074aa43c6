// Fits an interface designed at a reference resolution to the real screen with one uniform
// scale, blending between matching the screen's width and matching its height.
#pragma once

#include "engine/core/vec2.h"

namespace engine {

struct CanvasScale {
  float scale = 0.0f;  // screen pixels per canvas unit
  Vec2 canvas_size;    // the whole screen, in canvas units
  // The screen has no usable area (a minimised window reports a zero height): scale and
  // canvas_size are all 0 and the frame's layout and drawing should be skipped. Never NaN or inf.
  bool degenerate = true;
};

struct CanvasFit {
  Vec2 reference_resolution{1080.0f, 1920.0f};  // canvas units the interface is designed at
  // 0 matches the width, 1 the height; between them the two scales are blended in log2 space,
  // so 0.5 gives their geometric mean. Clamped to 0..1; NaN counts as 0.
  float match = 0.0f;
  // A screen wider than the reference matches its height whatever `match` says, so a design
  // made for a tall screen stays whole (centred, with room at the sides) on a landscape window.
  bool wide_matches_height = false;

  // scale = 2^lerp(log2(w / ref_w), log2(h / ref_h), match); canvas_size = screen / scale.
  // Degenerate unless the screen size (pixels) and the reference resolution are positive and
  // finite and the results are finite.
  CanvasScale Scale(Vec2 screen_pixels) const;
};

}  // namespace engine
