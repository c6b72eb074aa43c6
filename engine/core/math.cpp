#include "engine/core/math.h"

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
  const float s = std::sin(half);
  return {unit_axis.x * s, unit_axis.y * s, unit_axis.z * s, std::cos(half)};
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
  // Inverse of yaw(y) * pitch(x) * roll(z); near +-90 degrees of pitch the roll is folded into
  // yaw, as every Euler decomposition must.
  const float sin_pitch = 2.0f * (w * x - y * z);
  float pitch, yaw, roll;
  if (std::fabs(sin_pitch) >= 0.99999f) {
    pitch = std::copysign(90.0f, sin_pitch);
    yaw = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kRadiansToDegrees;
    roll = 0;
  } else {
    pitch = std::asin(sin_pitch) * kRadiansToDegrees;
    yaw = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRadiansToDegrees;
    roll = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRadiansToDegrees;
  }
  return {Wrap360(pitch), Wrap360(yaw), Wrap360(roll)};
}

}  // namespace engine
