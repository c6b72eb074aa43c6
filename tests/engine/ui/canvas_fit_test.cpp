/*
 * Checks how CanvasFit::Scale turns a screen size into one scale and a canvas size, where the
 * canvas is the screen divided by the scale. Tables of screen, match and expected result run
 * against a 1080 x 1920 reference, first blending the width and height ratios, then with the flag
 * that makes wide screens go by height. The last tests cover sizes that give no usable scale, and
 * the defaults.
 */
#include "engine/ui/canvas_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

struct ScaleCase {
  Vec2 screen;
  float match;
  float scale;
  Vec2 canvas;
};

TEST(CanvasFit, BlendsWidthAndHeightMatchInLogSpace) {
  // The scale is (width ratio)^(1 - match) * (height ratio)^match. For 1170 x 2532 the ratios are
  // 1.0833 and 1.31875, so match 0.5 gives sqrt(1.4286) = 1.19526 and a canvas 1170 / 1.19526 =
  // 978.87 wide.
  const ScaleCase cases[] = {
      {{1080, 1920}, 0.0f, 1.0f, {1080, 1920}},
      {{1080, 1920}, 0.5f, 1.0f, {1080, 1920}},
      {{1080, 1920}, 1.0f, 1.0f, {1080, 1920}},
      {{720, 1280}, 0.0f, 2.0f / 3.0f, {1080, 1920}},
      {{720, 1280}, 0.5f, 2.0f / 3.0f, {1080, 1920}},
      {{720, 1280}, 1.0f, 2.0f / 3.0f, {1080, 1920}},
      {{1920, 1080}, 0.0f, 16.0f / 9.0f, {1080, 607.5f}},
      {{1920, 1080}, 0.5f, 1.0f, {1920, 1080}},  // sqrt(16/9 * 9/16)
      {{1920, 1080}, 1.0f, 0.5625f, {3413.3333f, 1920}},
      {{1170, 2532}, 0.0f, 1.0833333f, {1080, 2337.2308f}},
      {{1170, 2532}, 0.5f, 1.1952597f, {978.86674f, 2118.3680f}},
      {{1170, 2532}, 1.0f, 1.31875f, {887.20379f, 1920}},
      {{1440, 2560}, 0.25f, 4.0f / 3.0f, {1080, 1920}},
      {{1920, 1080}, 2.0f, 0.5625f, {3413.3333f, 1920}},    // match clamped to 1
      {{1920, 1080}, -1.0f, 16.0f / 9.0f, {1080, 607.5f}},  // and to 0
      {{1920, 1080}, std::numeric_limits<float>::quiet_NaN(), 16.0f / 9.0f, {1080, 607.5f}},
  };
  for (const ScaleCase& c : cases) {
    const CanvasScale result = CanvasFit{{1080, 1920}, c.match}.Scale(c.screen);
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
    EXPECT_FALSE(result.degenerate);
    // The tolerance grows with the expected value, since one fixed margin would not suit both
    // 0.5625 and 3413.3.
    EXPECT_NEAR(result.scale, c.scale, 1e-5f * c.scale);
    EXPECT_NEAR(result.canvas_size.x, c.canvas.x, 1e-5f * c.canvas.x);
    EXPECT_NEAR(result.canvas_size.y, c.canvas.y, 1e-5f * c.canvas.y);
  }
}

TEST(CanvasFit, WideScreenMatchesHeightWhenAsked) {
  // Match is ignored once the screen is wider than the reference shape: 2100 x 900 takes 900 /
  // 1920 = 0.46875 even at match 0.
  const ScaleCase cases[] = {
      {{1920, 1080}, 0.5f, 0.5625f, {3413.3333f, 1920}},
      {{2100, 900}, 0.0f, 0.46875f, {4480, 1920}},
      {{1080, 1920}, 0.5f, 1.0f, {1080, 1920}},
      {{1170, 2532}, 0.5f, 1.1952597f, {978.86674f, 2118.3680f}},  // taller: match still holds
  };
  for (const ScaleCase& c : cases) {
    const CanvasScale result = CanvasFit{{1080, 1920}, c.match, true}.Scale(c.screen);
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
    EXPECT_NEAR(result.scale, c.scale, 1e-5f * c.scale);
    EXPECT_NEAR(result.canvas_size.x, c.canvas.x, 1e-5f * c.canvas.x);
    EXPECT_NEAR(result.canvas_size.y, c.canvas.y, 1e-5f * c.canvas.y);
  }
}

TEST(CanvasFit, ScreenWithoutAreaIsDegenerateAndFinite) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  // The last size is positive and finite on both axes, yet its canvas does not fit a float:
  // matching height, 3e38 divided by about 5e-42 overflows.
  for (const Vec2 screen : {Vec2{1080, 0}, Vec2{0, 1920}, Vec2{0, 0}, Vec2{1080, -1},
                            Vec2{kNaN, 1920}, Vec2{1080, kInf}, Vec2{3e38f, 1e-38f}}) {
    for (const float match : {0.0f, 0.5f, 1.0f}) {
      const CanvasScale result = CanvasFit{{1080, 1920}, match}.Scale(screen);
      SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y << " match " << match);
      EXPECT_TRUE(result.degenerate);
      EXPECT_EQ(result.scale, 0.0f);
      EXPECT_EQ(result.canvas_size, (Vec2{0, 0}));
    }
  }
  const CanvasFit no_reference{{0, 1920}, 0.5f};
  EXPECT_TRUE(no_reference.Scale({1080, 1920}).degenerate);
}

TEST(CanvasFit, DefaultsToPortraitReferenceMatchingWidth) {
  // Width matching gives 540 / 1080 = 0.5 here; the height ratio would be 1200 / 1920 = 0.625.
  const CanvasScale result = CanvasFit{}.Scale({540, 1200});
  EXPECT_FALSE(result.degenerate);
  EXPECT_FLOAT_EQ(result.scale, 0.5f);
  EXPECT_FLOAT_EQ(result.canvas_size.x, 1080.0f);
  EXPECT_FLOAT_EQ(result.canvas_size.y, 2400.0f);
}

}  // namespace
}  // namespace engine
