#include "engine/render/view_math.h"

#include <array>
#include <cmath>

namespace engine {

Matrix4 Multiply(const Matrix4& a, const Matrix4& b) {
  Matrix4 r;
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      for (int k = 0; k < 4; ++k)
        sum += a.m[k * 4 + row] * b.m[col * 4 + k];
      r.m[col * 4 + row] = sum;
    }
  }
  return r;
}

Matrix4 ModelMatrix(Vec3 position, Quat rotation, Vec3 scale) {
  const Vec3 x = rotation.Rotate({1, 0, 0}) * scale.x;
  const Vec3 y = rotation.Rotate({0, 1, 0}) * scale.y;
  const Vec3 z = rotation.Rotate({0, 0, 1}) * scale.z;
  Matrix4 r;
  r.m = {x.x, x.y, x.z, 0, y.x,        y.y,        y.z,        0,
         z.x, z.y, z.z, 0, position.x, position.y, position.z, 1};
  return r;
}

Matrix4 ViewMatrix(Vec3 position, Quat rotation) {
  // The inverse of the camera's pose: rows are its axes, then the position moved to the origin.
  const Vec3 x = rotation.Rotate({1, 0, 0});
  const Vec3 y = rotation.Rotate({0, 1, 0});
  const Vec3 z = rotation.Rotate({0, 0, 1});
  Matrix4 r;
  r.m = {x.x,
         y.x,
         z.x,
         0,
         x.y,
         y.y,
         z.y,
         0,
         x.z,
         y.z,
         z.z,
         0,
         -Dot(x, position),
         -Dot(y, position),
         -Dot(z, position),
         1};
  return r;
}

Matrix4 PerspectiveMatrix(float vertical_fov_degrees, float aspect, float near_plane,
                          float far_plane) {
  const float f = 1.0f / std::tan(vertical_fov_degrees * 0.5f * kDegreesToRadians);
  const float depth = far_plane - near_plane;
  Matrix4 r;
  // Looking along +z: clip w is the distance ahead.
  r.m = {f / aspect,
         0,
         0,
         0,
         0,
         f,
         0,
         0,
         0,
         0,
         (far_plane + near_plane) / depth,
         1,
         0,
         0,
         -2 * far_plane * near_plane / depth,
         0};
  return r;
}

Matrix4 OrthographicMatrix(float half_height, float aspect, float near_plane, float far_plane) {
  const float depth = far_plane - near_plane;
  Matrix4 r;
  r.m = {1 / (half_height * aspect),
         0,
         0,
         0,
         0,
         1 / half_height,
         0,
         0,
         0,
         0,
         2 / depth,
         0,
         0,
         0,
         -(far_plane + near_plane) / depth,
         1};
  return r;
}

ClipPoint Transform(const Matrix4& m, Vec3 p) {
  const auto& a = m.m;
  return {
      a[0] * p.x + a[4] * p.y + a[8] * p.z + a[12], a[1] * p.x + a[5] * p.y + a[9] * p.z + a[13],
      a[2] * p.x + a[6] * p.y + a[10] * p.z + a[14], a[3] * p.x + a[7] * p.y + a[11] * p.z + a[15]};
}

bool SphereInView(const Matrix4& view_projection, Vec3 centre, float radius) {
  // Each plane is the last row of the matrix plus or minus one of the others: a point is in view
  // where w +- x, w +- y and w +- z are all at least zero.
  const auto& a = view_projection.m;
  const auto row = [&a](int i) {
    return std::array<float, 4>{a[i], a[4 + i], a[8 + i], a[12 + i]};
  };
  const std::array<float, 4> w = row(3);
  for (int axis = 0; axis < 3; ++axis) {
    const std::array<float, 4> r = row(axis);
    for (float sign : {1.0f, -1.0f}) {
      const Vec3 normal{w[0] + sign * r[0], w[1] + sign * r[1], w[2] + sign * r[2]};
      const float offset = w[3] + sign * r[3];
      if (Dot(normal, centre) + offset < -radius * normal.Length())
        return false;
    }
  }
  return true;
}

}  // namespace engine
