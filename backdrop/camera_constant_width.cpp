/*
 * Fits a camera to the screen's shape so that the width seen at the design resolution can be kept.
 * Start saves the camera's original size and field of view, and each later fit is worked out from
 * those saved values, so repeated updates do not add up. WidthOrHeight blends the result: 0 keeps
 * the design width, 1 keeps the original vertical view.
 */
#include "backdrop/camera_constant_width.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"

namespace starbore {
namespace {

// Clamping t makes a WidthOrHeight outside 0 to 1 act as the nearer end.
float Lerp(float a, float b, float t) {
  return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

ENGINE_DEFINE_CLASS(CameraConstantWidth)
void CameraConstantWidth::Bind(engine::ClassBinder<CameraConstantWidth>& bind) {
  bind.Field("DefaultResolution", &CameraConstantWidth::DefaultResolution)
      .Field("WidthOrHeight", &CameraConstantWidth::WidthOrHeight)
      .Field("CanvScal", &CameraConstantWidth::CanvScal)
      .Field("OnlyStart", &CameraConstantWidth::OnlyStart)
      .Field("OnlyCanvas", &CameraConstantWidth::OnlyCanvas)
      .Field("componentCamera", &CameraConstantWidth::componentCamera)
      .Field("initialSize", &CameraConstantWidth::initialSize)
      .Field("targetAspect", &CameraConstantWidth::targetAspect)
      .Field("initialFov", &CameraConstantWidth::initialFov)
      .Field("horizontalFov", &CameraConstantWidth::horizontalFov)
      .StaticMethod("CalcVerticalFov", &CameraConstantWidth::CalcVerticalFov);
}

// Works on the tangent of the half angle, since the angle itself does not scale with the aspect:
// 90 degrees across at aspect 2 gives about 53.1 degrees, not 45.
float CameraConstantWidth::CalcVerticalFov(float hFovInDeg, float aspectRatio) {
  const float pi = 3.14159265358979f;
  const float h = hFovInDeg * pi / 180.0f;
  return 2.0f * std::atan(std::tan(h / 2.0f) / aspectRatio) * 180.0f / pi;
}

// Writes aspect only when it returns true. A valid size also clears the flag, so losing the size
// again is logged again.
bool CameraConstantWidth::ScreenAspect(float& aspect) {
  const int width = world().screen().width(), height = world().screen().height();
  if (width > 0 && height > 0) {
    aspect = static_cast<float>(width) / static_cast<float>(height);
    told_no_screen_ = false;
    return true;
  }
  // A minimised window has no size: the fit waits for one, saying so once.
  if (!told_no_screen_)
    world().log().Write("CameraConstantWidth on " + object().name() +
                        ": the screen has no size; the camera is left as it is");
  told_no_screen_ = true;
  return false;
}

void CameraConstantWidth::Start() {
  componentCamera = GetComponent<engine::Camera>();
  // Written as "not greater than zero" so that NaN is refused too; past this check the divisions
  // by the design's height and aspect are sound.
  if (!componentCamera || !(DefaultResolution.x > 0) || !(DefaultResolution.y > 0)) {
    world().log().Write(
        "CameraConstantWidth on " + object().name() +
        (componentCamera ? ": the design resolution has no area" : ": no camera on the object") +
        "; nothing is fitted");
    SetEnabled(false);
    return;
  }
  engine::Camera& camera = *componentCamera;
  initialSize = camera.orthographic_size;
  targetAspect = DefaultResolution.x / DefaultResolution.y;
  initialFov = camera.field_of_view;
  // Passing the inverse aspect runs the conversion backwards, from the vertical angle to the
  // horizontal one.
  horizontalFov = CalcVerticalFov(initialFov, 1 / targetAspect);
  float aspect = 0;
  if (ScreenAspect(aspect)) {
    if (camera.orthographic) {
      // With size 5, a design aspect of 0.5625 and a screen of 0.45, w is 6.25; half the width is
      // then 6.25 * 0.45 = 2.8125, the same as 5 * 0.5625.
      const float w = initialSize * (targetAspect / aspect);
      // Only a screen narrower than the design changes anything.
      if (w > initialSize) {
        // The scalers are switched even with OnlyCanvas set, which holds back just the camera's
        // size.
        for (const auto& scaler : CanvScal) {
          if (scaler)
            scaler->match = 0;
        }
        if (!OnlyCanvas)
          camera.orthographic_size = Lerp(w, initialSize, WidthOrHeight);
      }
    } else {
      camera.field_of_view =
          Lerp(CalcVerticalFov(horizontalFov, aspect), initialFov, WidthOrHeight);
    }
  }
  if (OnlyStart)
    SetEnabled(false);
}

void CameraConstantWidth::Update() {
  float aspect = 0;
  if (!componentCamera || !ScreenAspect(aspect))
    return;
  engine::Camera& camera = *componentCamera;
  if (camera.orthographic)
    camera.orthographic_size =
        Lerp(initialSize * targetAspect / aspect, initialSize, WidthOrHeight);
  else
    camera.field_of_view = Lerp(CalcVerticalFov(horizontalFov, aspect), initialFov, WidthOrHeight);
}

}  // namespace starbore
