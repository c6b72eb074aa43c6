/*
 * Checks Quat::LookRotation by turning the local unit axes and comparing where they land with a
 * table of expected directions, and checks that a zero forward vector gives the default Quat.
 */
#include "engine/core/math.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

struct Look {
  Vec3 forward, up;
  Vec3 right, upright;  // where local +x and +y end up
};

class LookRotations : public ::testing::TestWithParam<Look> {};

TEST_P(LookRotations, PointLocalZAlongForwardWithYTowardsUp) {
  const Look& look = GetParam();
  const Quat q = Quat::LookRotation(look.forward, look.up);
  const float length = look.forward.Length();
  // Forward need not have length 1: (0, 0, -3) is scaled by 1/3, so +z must land on (0, 0, -1). A
  // row's forward must not be zero.
  ExpectNear(q.Rotate({0, 0, 1}), look.forward * (1 / length));
  ExpectNear(q.Rotate({1, 0, 0}), look.right);
  ExpectNear(q.Rotate({0, 1, 0}), look.upright);
}

// The expected right is up cross forward; in the third row (0, 1, 0) x (1, 0, 0) = (0, 0, -1).
INSTANTIATE_TEST_SUITE_P(Table, LookRotations,
                         ::testing::Values(Look{{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}},
                                           Look{{0, 0, -3}, {0, 1, 0}, {-1, 0, 0}, {0, 1, 0}},
                                           Look{{1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {0, 1, 0}},
                                           Look{{0, 0, 1}, {1, 0, 0}, {0, -1, 0}, {1, 0, 0}},
                                           // Up along forward: another axis stands in for it.
                                           Look{{0, 2, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}}));

TEST(LookRotation, WithoutADirectionIsNoTurn) {
  EXPECT_EQ(Quat::LookRotation({0, 0, 0}, {0, 1, 0}), Quat{});
}

}  // namespace
}  // namespace engine
