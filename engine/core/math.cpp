#include "engine/core/math.h"

#include <numbers>

#include "engine/core/exact_trig.h"

namespace engine {
namespace {

float Wrap360(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0)
    wrapped += 360.0f;
  // fmod of a value a hair below 0 can round back up to exactly 360.
  return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

Quat Quat::AxisAngle(Vec3 unit_axis, float degrees) {
  const float half = degrees * kDegreesToRadians * 0.5f;
  const float s = ExactSin(half);
  return {unit_axis.x * s, unit_axis.y * s, unit_axis.z * s, ExactCos(half)};
}

Quat Quat::Euler(Vec3 degrees) {
  return AxisAngle({0, 1, 0}, degrees.y) * AxisAngle({1, 0, 0}, degrees.x) *
         AxisAngle({0, 0, 1}, degrees.z);
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  const float length = forward.Length();
  if (!(length > 0))
    return {};
  const Vec3 z = forward * (1.0f / length);
  Vec3 x = Cross(up, z);
  if (!(x.Length() > 1e-6f))
    x = Cross(std::fabs(z.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0}, z);
  x = x * (1.0f / x.Length());
  const Vec3 y = Cross(z, x);
  // The quaternion of the matrix whose columns are x, y and z.
  const float trace = x.x + y.y + z.z;
  if (trace > 0) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    return {(y.z - z.y) / s, (z.x - x.z) / s, (x.y - y.x) / s, 0.25f * s};
  }
  if (x.x > y.y && x.x > z.z) {
    const float s = std::sqrt(1.0f + x.x - y.y - z.z) * 2.0f;
    return {0.25f * s, (y.x + x.y) / s, (z.x + x.z) / s, (y.z - z.y) / s};
  }
  if (y.y > z.z) {
    const float s = std::sqrt(1.0f + y.y - x.x - z.z) * 2.0f;
    return {(y.x + x.y) / s, 0.25f * s, (z.y + y.z) / s, (z.x - x.z) / s};
  }
  const float s = std::sqrt(1.0f + z.z - x.x - y.y) * 2.0f;
  return {(z.x + x.z) / s, (z.y + y.z) / s, 0.25f * s, (x.y - y.x) / s};
}

Vec3 Quat::ToEuler() const {
  // Inverse of yaw(y) * pitch(x) * roll(z), in double. The pitch is the atan2 of its sine and
  // cosine, which keeps every digit up to the poles (an asin of the sine loses half of them
  // there); only at the pole itself, where yaw and roll turn about one axis, is the roll folded
  // into the yaw.
  const double qx = x, qy = y, qz = z, qw = w;
  const double sin_pitch = 2 * (qw * qx - qy * qz);
  const double yaw_sin = 2 * (qx * qz + qw * qy);  // both times the cosine of the pitch
  const double yaw_cos = 1 - 2 * (qx * qx + qy * qy);
  const double cos_pitch = std::sqrt(yaw_sin * yaw_sin + yaw_cos * yaw_cos);
  double pitch = ExactAtan2(sin_pitch, cos_pitch);
  double yaw, roll;
  // Within about 0.0003 degrees of a pole the float quaternion no longer tells yaw from roll.
  if (cos_pitch < 5e-6) {
    pitch = std::copysign(std::numbers::pi / 2, sin_pitch);
    yaw = ExactAtan2(-2 * (qx * qz - qw * qy), 1 - 2 * (qy * qy + qz * qz));
    roll = 0;
  } else {
    yaw = ExactAtan2(yaw_sin, yaw_cos);
    roll = ExactAtan2(2 * (qx * qy + qw * qz), 1 - 2 * (qx * qx + qz * qz));
  }
  constexpr double kToDegrees = 180 / std::numbers::pi;
  return {Wrap360(static_cast<float>(pitch * kToDegrees)),
          Wrap360(static_cast<float>(yaw * kToDegrees)),
          Wrap360(static_cast<float>(roll * kToDegrees))};
}

}  // namespace engine
