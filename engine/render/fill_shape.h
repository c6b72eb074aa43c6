// The part of an interface image that a fill amount leaves showing, as a triangle fan in the
// image's own unit square: horizontal fills grow from the left edge, vertical ones from the
// bottom, radial ones clockwise from twelve o'clock about the centre, like a clock hand.
#pragma once

#include <array>

#include "engine/core/vec2.h"
#include "engine/ui/image.h"

namespace engine {

struct FillShape {
  static constexpr int kMaxPoints = 8;
  // A fan: triangles (0, i, i + 1). Coordinates are fractions of the image, (0, 0) at its
  // bottom-left corner; they serve as both position and texture fractions.
  std::array<Vec2, kMaxPoints> points{};
  int count = 0;  // 0: nothing shows
  int triangles() const { return count >= 3 ? count - 2 : 0; }
};

// Amounts are clamped to 0..1; kNone shows the whole image whatever the amount.
FillShape MakeFillShape(Image::FillMethod method, float amount);

}  // namespace engine
