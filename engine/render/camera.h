// The viewpoint the 3D scene is drawn from: perspective with a vertical field of view, or
// orthographic with a half-height.
#pragma once

#include "engine/core/class_binder.h"
#include "engine/core/math.h"

namespace engine {

class Camera final : public Component {
  ENGINE_CLASS(Camera, Component)
 public:
  float field_of_view = 60;  // vertical, degrees
  bool orthographic = false;
  float orthographic_size = 5;  // half the view height, in world units
  float near_plane = 0.1f;
  float far_plane = 500;
  Color background{0, 0, 0, 1};

  Camera() = default;
  Camera(const Camera& other) = default;
  Camera& operator=(const Camera& other) = default;
};

}  // namespace engine
