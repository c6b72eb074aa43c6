// Fits the camera to the screen's shape: on a screen of another aspect ratio than the design's,
// the design width stays in view (blended by `WidthOrHeight` towards the camera's view as set up
// in the scene), and on a narrower screen the listed interface canvases match the width.
#pragma once

#include <vector>

#include "engine/core/class_binder.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"

namespace starbore {

class CameraConstantWidth final : public engine::Behaviour {
  ENGINE_CLASS(CameraConstantWidth, engine::Behaviour)
 public:
  engine::Vec2 DefaultResolution{1080, 1920};  // width by height
  // 0 keeps the design width in view, 1 the camera's view as set up in the scene.
  float WidthOrHeight = 1;
  std::vector<engine::Ref<engine::CanvasScaler>> CanvScal;
  bool OnlyStart = false;
  bool OnlyCanvas = false;

  // The vertical field of view, degrees, that shows `hFovInDeg` degrees across a screen of
  // width-to-height ratio `aspectRatio`.
  static float CalcVerticalFov(float hFovInDeg, float aspectRatio);
  void Start() override;
  void Update() override;

 private:
  // The screen's width over its height; false, with a line in the log, when it has no area.
  bool ScreenAspect(float& aspect);

  engine::Ref<engine::Camera> componentCamera;
  float initialSize = 0;
  float targetAspect = 0;
  float initialFov = 0;
  float horizontalFov = 120;
  bool told_no_screen_ = false;
};

}  // namespace starbore
