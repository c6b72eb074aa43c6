/*
 * Checks the polygon MakeFillShape cuts from the unit square for a fill method and an amount. The
 * first test compares each polygon's area with a table and confines its points to the square. The
 * second looks at where the points lie, because area alone would accept a fill that grows from the
 * wrong side.
 */
#include "engine/render/fill_shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

// Shoelace sum over the outline, with the modulo joining the last point back to the first. The
// points must follow the edge in order; the absolute value makes the winding irrelevant, and a
// shape without points gives 0.
float Area(const FillShape& shape) {
  float twice = 0;
  for (int i = 0; i < shape.count; ++i) {
    const Vec2 a = shape.points[i], b = shape.points[(i + 1) % shape.count];
    twice += a.x * b.y - b.x * a.y;
  }
  return std::abs(twice) * 0.5f;
}

struct FillCase {
  Image::FillMethod method;
  float amount;
  float area;  // of the unit square left showing
};

TEST(FillShape, ShowsTheShareOfTheImageTheAmountSays) {
  using M = Image::FillMethod;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Radial shares are area shares only at eighths of a turn, where the square is symmetric.
  const FillCase cases[] = {{M::kNone, 0, 1},
                            {M::kNone, 0.3f, 1},
                            {M::kHorizontal, 0.25f, 0.25f},
                            {M::kHorizontal, 1, 1},
                            {M::kHorizontal, 0, 0},
                            {M::kHorizontal, -2, 0},
                            {M::kHorizontal, 7, 1},
                            {M::kHorizontal, nan, 0},
                            {M::kVertical, 0.6f, 0.6f},
                            {M::kRadial, 0.125f, 0.125f},
                            {M::kRadial, 0.25f, 0.25f},
                            {M::kRadial, 0.5f, 0.5f},
                            {M::kRadial, 0.625f, 0.625f},
                            {M::kRadial, 0.875f, 0.875f},
                            {M::kRadial, 1, 1},
                            {M::kRadial, 0, 0}};
  for (const FillCase& c : cases) {
    const FillShape shape = MakeFillShape(c.method, c.amount);
    EXPECT_NEAR(Area(shape), c.area, 1e-4f)
        << "method " << static_cast<int>(c.method) << " amount " << c.amount;
    // Points on one line would also have area 0, so an empty fill must in addition report no
    // triangles.
    if (c.area == 0) {
      EXPECT_EQ(shape.triangles(), 0);
    }
    for (int i = 0; i < shape.count; ++i) {
      EXPECT_GE(shape.points[i].x, 0);
      EXPECT_LE(shape.points[i].x, 1);
      EXPECT_GE(shape.points[i].y, 0);
      EXPECT_LE(shape.points[i].y, 1);
    }
  }
}

TEST(FillShape, FillsGrowFromTheLeftTheBottomAndTwelveOClockClockwise) {
  const FillShape horizontal = MakeFillShape(Image::FillMethod::kHorizontal, 0.3f);
  for (int i = 0; i < horizontal.count; ++i)
    EXPECT_LE(horizontal.points[i].x, 0.3f + 1e-6f);
  const FillShape vertical = MakeFillShape(Image::FillMethod::kVertical, 0.3f);
  for (int i = 0; i < vertical.count; ++i)
    EXPECT_LE(vertical.points[i].y, 0.3f + 1e-6f);
  // A quarter turn runs from the top edge's middle to the right edge's middle.
  const FillShape quarter = MakeFillShape(Image::FillMethod::kRadial, 0.25f);
  ASSERT_GE(quarter.count, 3);
  EXPECT_EQ(quarter.points[0], (Vec2{0.5f, 0.5f}));
  // The first point is the square's centre and y grows upward, so this one is twelve o'clock and
  // the last point ends the sweep at three o'clock.
  EXPECT_EQ(quarter.points[1], (Vec2{0.5f, 1}));
  EXPECT_NEAR(quarter.points[quarter.count - 1].x, 1, 1e-5f);
  EXPECT_NEAR(quarter.points[quarter.count - 1].y, 0.5f, 1e-5f);
}

}  // namespace
}  // namespace engine
