// An axis-aligned rectangle in screen pixels or canvas units: origin at the bottom-left corner,
// y pointing up. The common currency of interface layout and hit tests.
#pragma once

#include "engine/core/vec2.h"

namespace engine {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Vec2 Min() const { return {x, y}; }
  constexpr Vec2 Max() const { return {x + width, y + height}; }
  constexpr Vec2 Centre() const { return {x + width * 0.5f, y + height * 0.5f}; }

  // Half-open: the left and bottom edges are inside, the right and top edges are not, so two
  // rectangles sharing an edge never both take a press. A rectangle with no area, or a negative
  // one, contains nothing.
  constexpr bool Contains(Vec2 point) const {
    return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
  }

  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
