/*
 * Computes the screen pixels per canvas unit, and the canvas size that follows, by blending the
 * screen's width and height ratios to the reference; unusable input or results give a default
 * CanvasScale.
 */
#include "engine/ui/canvas_fit.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// NaN fails the first comparison, so it is refused along with infinities.
bool IsPositiveFinite(float value) {
  return value > 0.0f && std::isfinite(value);
}

}  // namespace

CanvasScale CanvasFit::Scale(Vec2 screen_pixels) const {
  if (!IsPositiveFinite(screen_pixels.x) || !IsPositiveFinite(screen_pixels.y) ||
      !IsPositiveFinite(reference_resolution.x) || !IsPositiveFinite(reference_resolution.y)) {
    return {};
  }
  const bool wider_than_reference = static_cast<double>(screen_pixels.x) * reference_resolution.y >
                                    static_cast<double>(screen_pixels.y) * reference_resolution.x;
  // NaN is caught first because std::clamp would pass it through.
  const double blend = wide_matches_height && wider_than_reference ? 1.0
                       : std::isnan(match)                         ? 0.0
                                           : std::clamp(static_cast<double>(match), 0.0, 1.0);
  const double log_width = std::log2(static_cast<double>(screen_pixels.x) / reference_resolution.x);
  const double log_height =
      std::log2(static_cast<double>(screen_pixels.y) / reference_resolution.y);
  // Blending logarithms makes opposite ratios cancel: 2 and 0.5 at an even blend become 1 and -1,
  // giving scale 1 where a plain average gives 1.25.
  const double scale = std::exp2(std::lerp(log_width, log_height, blend));
  const CanvasScale result{
      static_cast<float>(scale),
      {static_cast<float>(screen_pixels.x / scale), static_cast<float>(screen_pixels.y / scale)},
      false};
  // Extreme aspect ratios can overflow or underflow float; report those as unusable too.
  if (!IsPositiveFinite(result.scale) || !IsPositiveFinite(result.canvas_size.x) ||
      !IsPositiveFinite(result.canvas_size.y)) {
    return {};
  }
  return result;
}

}  // namespace engine
