// Euler angles read back from rotations, up to and at the poles of the pitch.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math.h"

namespace engine {
namespace {

// The difference of two angles in degrees, the short way round.
float AngleApart(float a, float b) {
  const float d = std::fmod(std::fabs(a - b), 360.0f);
  return std::min(d, 360.0f - d);
}

TEST(Euler, AnglesReadBackWithinAHundredthOfADegreeUpToThePoles) {
  const Vec3 cases[] = {
      {0, 0, 0},           {30, 45, 60},     {-45, 200, 10},   {89, 30, 20},
      {89.5f, 30, 20},     {89.9f, -70, 20}, {89.95f, 30, 20}, {-89.9f, 30, 20},
      {-89.97f, 120, -45}, {90, 30, 0},      {-90, 300, 0},
  };
  for (const Vec3 e : cases) {
    const Quat q = Quat::Euler(e);
    const Vec3 back = q.ToEuler();
    EXPECT_LT(AngleApart(back.x, e.x), 0.01f) << e.x << " " << e.y << " " << e.z;
    EXPECT_LT(AngleApart(back.y, e.y), 0.01f) << e.x << " " << e.y << " " << e.z;
    EXPECT_LT(AngleApart(back.z, e.z), 0.01f) << e.x << " " << e.y << " " << e.z;
  }
}

TEST(Euler, AtThePoleTheRollIsFoldedIntoTheYaw) {
  // Pitch 90 with yaw 30 and roll 20 is the same rotation as yaw 10 alone at that pitch.
  const Vec3 back = Quat::Euler({90, 30, 20}).ToEuler();
  EXPECT_LT(AngleApart(back.x, 90), 0.01f);
  EXPECT_LT(AngleApart(back.y, 10), 0.01f);
  EXPECT_LT(AngleApart(back.z, 0), 0.01f);
}

}  // namespace
}  // namespace engine
