// The root of an interface: everything below it is laid out in canvas units that the scaler
// fits to the screen from a 1080 x 1920 reference, and drawn over the 3D scene in tree order.
#pragma once

#include "engine/core/class_binder.h"
#include "engine/ui/canvas_fit.h"

namespace engine {

class Canvas final : public Component {
  ENGINE_CLASS(Canvas, Component)
 public:
  int sort_order = 0;  // higher canvases draw later, on top, and take presses first

  Canvas() = default;
  Canvas(const Canvas& other) = default;
  Canvas& operator=(const Canvas& other) = default;

  // Screen pixels per canvas unit and the canvas size, from the scaler on this object (or the
  // identity when there is none).
  CanvasScale Scale() const;

 private:
  void OnAttached() override;
  void OnDetached() override;
};

class CanvasScaler final : public Component {
  ENGINE_CLASS(CanvasScaler, Component)
 public:
  Vec2 reference_resolution{1080, 1920};
  float match = 0;                  // 0 fits the width, 1 the height
  bool wide_matches_height = true;  // see CanvasFit

  CanvasScaler() = default;
  CanvasScaler(const CanvasScaler& other) = default;
  CanvasScaler& operator=(const CanvasScaler& other) = default;
  CanvasScale Scale(Vec2 screen_pixels) const {
    return CanvasFit{reference_resolution, match, wide_matches_height}.Scale(screen_pixels);
  }
};

}  // namespace engine
