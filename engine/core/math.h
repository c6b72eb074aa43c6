// Vectors, rotations and colours of the engine. Angles given to and read from these types are in
// degrees; the Euler convention is: roll about z first, then pitch about x, then yaw about y
// (q = yaw * pitch * roll), so an Euler z angle is the roll about the track's forward axis.
#pragma once

#include <cmath>

#include "engine/core/color.h"
#include "engine/core/vec2.h"

namespace engine {

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend Vec3 operator*(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  friend bool operator==(Vec3, Vec3) = default;
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

inline float Dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;
inline constexpr float kRadiansToDegrees = 180.0f / 3.14159265358979323846f;

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  static Quat AxisAngle(Vec3 unit_axis, float degrees);
  static Quat Euler(Vec3 degrees);
  // The turn that points local +z along `forward` with local +y as close to `up` as it can
  // be; a zero `forward` gives no turn, and an `up` along `forward` is replaced by another axis.
  static Quat LookRotation(Vec3 forward, Vec3 up);
  // Euler angles in degrees, each in [0, 360), as the inverse of Euler().
  Vec3 ToEuler() const;

  friend Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
  }
  Vec3 Rotate(Vec3 v) const {
    // Most nodes are not turned at all.
    if (x == 0 && y == 0 && z == 0)
      return v;
    const Vec3 u{x, y, z};
    const Vec3 t = Cross(u, v) * 2.0f;
    return v + t * w + Cross(u, t);
  }
  Quat Inverse() const { return {-x, -y, -z, w}; }
  friend bool operator==(Quat, Quat) = default;
};

}  // namespace engine
