// Matrices of the 3D view: a model's pose, the camera's view and its perspective, for the
// renderer's shaders. Camera space has x to the right of the screen, y up and z along the
// camera's look direction (its local +z), as the engine's objects are posed.
#pragma once

#include "engine/core/math.h"
#include "engine/render/render_device.h"

namespace engine {

Matrix4 Multiply(const Matrix4& a, const Matrix4& b);  // a * b: b's transform first
Matrix4 ModelMatrix(Vec3 position, Quat rotation, Vec3 scale);
// World to camera space for a camera posed at `position` with `rotation`.
Matrix4 ViewMatrix(Vec3 position, Quat rotation);
// Camera space to clip space; depth runs -1 at `near_plane` to 1 at `far_plane`.
Matrix4 PerspectiveMatrix(float vertical_fov_degrees, float aspect, float near_plane,
                          float far_plane);
Matrix4 OrthographicMatrix(float half_height, float aspect, float near_plane, float far_plane);
// Clip coordinates of a point: x / w and y / w run -1..1 across the view, w is the distance ahead.
struct ClipPoint {
  float x = 0, y = 0, z = 0, w = 0;
};
ClipPoint Transform(const Matrix4& m, Vec3 point);
// Whether any of the sphere may show in the view `view_projection` makes (between its side,
// near and far planes); false only when it lies wholly outside one of them.
bool SphereInView(const Matrix4& view_projection, Vec3 centre, float radius);

}  // namespace engine
