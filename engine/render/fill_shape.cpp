#include "engine/render/fill_shape.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

FillShape Box(float x1, float y1) {
  FillShape shape;
  shape.points = {Vec2{0, 0}, Vec2{x1, 0}, Vec2{x1, y1}, Vec2{0, y1}};
  shape.count = 4;
  return shape;
}

// The point of the unit square's edge in the direction `radians` clockwise from straight up,
// seen from the centre.
Vec2 EdgePoint(float radians) {
  const float dx = std::sin(radians), dy = std::cos(radians);
  const float reach = 0.5f / std::max(std::abs(dx), std::abs(dy));
  return {0.5f + dx * reach, 0.5f + dy * reach};
}

}  // namespace

FillShape MakeFillShape(Image::FillMethod method, float amount) {
  if (std::isnan(amount))
    amount = 0;
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (method == Image::FillMethod::kNone || amount >= 1)
    return Box(1, 1);
  if (amount <= 0)
    return {};
  if (method == Image::FillMethod::kHorizontal)
    return Box(amount, 1);
  if (method == Image::FillMethod::kVertical)
    return Box(1, amount);

  // Radial: the centre, twelve o'clock, every corner the hand passes, and the hand's end.
  constexpr float kTurn = 6.2831853f;
  const float end = amount * kTurn;
  FillShape shape;
  shape.points[shape.count++] = {0.5f, 0.5f};
  shape.points[shape.count++] = {0.5f, 1};
  for (int corner = 0; corner < 4; ++corner) {
    const float at = (0.125f + 0.25f * static_cast<float>(corner)) * kTurn;
    if (at >= end)
      break;
    shape.points[shape.count++] = EdgePoint(at);
  }
  shape.points[shape.count++] = EdgePoint(end);
  return shape;
}

}  // namespace engine
