/*
 * Checks how a child rectangle is laid out against its parent and which points a rectangle
 * contains. The cases feed anchors, pivot, offset and size change to LayoutRect and compare the
 * result with a rectangle worked out by hand. Y grows upwards, so a vertical anchor of 1 is the
 * top edge. One test passes a laid-out rectangle on as the parent of the next and then queries the
 * results with Contains.
 */
#include "engine/ui/rect_layout.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

namespace engine {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Rect's own namespace,
// outside the unnamed one. Nine digits are enough to tell two different floats apart in a failure
// message.
void PrintTo(const Rect& rect, std::ostream* out) {
  out->precision(9);
  *out << "{" << rect.x << ", " << rect.y << ", " << rect.width << ", " << rect.height << "}";
}

namespace {

constexpr Rect kParent{100.0f, 200.0f, 400.0f, 300.0f};  // spans x 100..500, y 200..500

struct LayoutCase {
  const char* name;
  AnchoredRect child;
  Rect expected;
};

// The size is the anchor span plus the size change, and the pivot decides how that change is
// split. StretchWithMargins is 400 - 20 = 380 wide, with 10 taken from each side, so x is 110.
// ShrunkPastZero is not clamped: 400 - 500 = -100, and x = 300 + 50 = 350.
TEST(LayoutRect, PlacesChildByAnchorsPivotAndOffsets) {
  const LayoutCase cases[] = {
      {"StretchFillsParent", {{0, 0}, {1, 1}, {0.3f, 0.7f}, {}, {}}, kParent},
      {"StretchWithMargins", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-20, -40}}, {110, 220, 380, 260}},
      {"StretchMarginsMoved",
       {{0, 0}, {1, 1}, {0.5f, 0.5f}, {5, -5}, {-20, -40}},
       {115, 215, 380, 260}},
      {"TopBar", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 50}}, {100, 440, 400, 50}},
      {"BottomLeftCorner", {{0, 0}, {0, 0}, {0, 0}, {10, 10}, {80, 40}}, {110, 210, 80, 40}},
      {"TopRightCorner", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {80, 40}}, {410, 450, 80, 40}},
      {"Centered", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 60}}, {250, 320, 100, 60}},
      {"CenteredTopLeftPivot",
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {}, {100, 60}},
       {300, 290, 100, 60}},
      // Anchors spread over x 200..400: the reference point follows the pivot along that span.
      {"SplitAnchorsLeftPivot",
       {{0.25f, 0.5f}, {0.75f, 0.5f}, {0, 0.5f}, {10, 0}, {0, 20}},
       {210, 340, 200, 20}},
      {"SplitAnchorsRightPivot",
       {{0.25f, 0.5f}, {0.75f, 0.5f}, {1, 0.5f}, {10, 0}, {0, 20}},
       {210, 340, 200, 20}},
      {"SplitAnchorsGrowFromLeftPivot",
       {{0.25f, 0.5f}, {0.75f, 0.5f}, {0, 0.5f}, {}, {40, 20}},
       {200, 340, 240, 20}},
      {"ShrunkPastZero", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-500, 0}}, {350, 200, -100, 300}},
  };
  for (const LayoutCase& c : cases) {
    EXPECT_EQ(LayoutRect(kParent, c.child), c.expected) << c.name;
  }
}

TEST(LayoutRect, NestedRectsResolveInsideTheirParents) {
  const Rect screen{0, 0, 1080, 1920};
  const Rect panel = LayoutRect(screen, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-80, -80}});
  EXPECT_EQ(panel, (Rect{40, 40, 1000, 1840}));
  // The anchor is the panel's top centre, (540, 1880). Moving 20 down puts the button's top at
  // 1860, so y = 1860 - 80 = 1780.
  const Rect button = LayoutRect(panel, {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -20}, {200, 80}});
  EXPECT_EQ(button, (Rect{440, 1780, 200, 80}));
  const Rect icon = LayoutRect(button, {{0, 0}, {0, 1}, {0, 0.5f}, {8, 0}, {64, -16}});
  EXPECT_EQ(icon, (Rect{448, 1788, 64, 64}));

  EXPECT_TRUE(button.Contains({540, 1800}));
  EXPECT_TRUE(icon.Contains({450, 1790}));
  EXPECT_FALSE(icon.Contains({540, 1800}));
}

TEST(Rect, ContainsIsHalfOpen) {
  const Rect rect{10, 20, 30, 40};  // x 10..40, y 20..60
  // NaN compares false with everything, so the last point counts as outside.
  const struct {
    Vec2 point;
    bool inside;
  } cases[] = {
      {{25, 40}, true},         {{10, 20}, true},
      {{39.99f, 59.99f}, true}, {{40, 40}, false},
      {{25, 60}, false},        {{9.99f, 40}, false},
      {{25, 19.99f}, false},    {{std::numeric_limits<float>::quiet_NaN(), 40}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rect.Contains(c.point), c.inside) << c.point.x << ", " << c.point.y;
  }
  // Neighbours sharing an edge never both take a point on it.
  const Rect right{40, 20, 30, 40};
  EXPECT_TRUE(right.Contains({40, 40}));
}

// Points (8, 12) and (300, 300) lie between the swapped edges of the two negative-width
// rectangles, so treating a negative width as a flipped rectangle would fail here.
TEST(Rect, EmptyOrNegativeContainsNothing) {
  for (const Rect& rect : {Rect{10, 10, 0, 10}, Rect{10, 10, 10, 0}, Rect{10, 10, -5, 10},
                           Rect{350, 200, -100, 300}}) {
    for (const Vec2 point : {Vec2{10, 10}, Vec2{8, 12}, Vec2{300, 300}, Vec2{12, 12}}) {
      EXPECT_FALSE(rect.Contains(point)) << rect.width << " x " << rect.height;
    }
  }
}

}  // namespace
}  // namespace engine
