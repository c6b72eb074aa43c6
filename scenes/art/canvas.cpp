/*
 * Disc and Line turn uv shapes into per-pixel coverage and pass each touched pixel to Blend, which
 * wraps its coordinates and composites onto the float pixels. Later shapes lie over earlier ones,
 * so the order of calls decides what ends up on top. ToImage leaves the canvas as it is and packs
 * it into bytes, row y = 0 first.
 */
#include "scenes/art/canvas.h"

#include <algorithm>
#include <cmath>

namespace starbore::art {

Canvas::Canvas(int width, int height, engine::Color fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height), fill) {}

void Canvas::Blend(int x, int y, engine::Color color, float coverage) {
  // The second modulo is needed because % keeps the sign of a negative operand: at width 128, x =
  // -1 stays -1, then becomes 127.
  x = ((x % width_) + width_) % width_;
  y = ((y % height_) + height_) % height_;
  engine::Color& dst = At(x, y);
  const float alpha = std::clamp(color.a * coverage, 0.0f, 1.0f);
  // Alpha moves towards 1, not towards color.a, so drawing over a half-transparent pixel makes it
  // more solid: 0.5 under an alpha of 0.5 becomes 0.75.
  dst = {dst.r + (color.r - dst.r) * alpha, dst.g + (color.g - dst.g) * alpha,
         dst.b + (color.b - dst.b) * alpha, dst.a + (1.0f - dst.a) * alpha};
}

void Canvas::Disc(float u, float v, float r, engine::Color color) {
  const float cx = u * static_cast<float>(width_);
  const float cy = v * static_cast<float>(height_);
  const float radius = r * static_cast<float>(width_);
  const int x0 = static_cast<int>(std::floor(cx - radius - 1.0f));
  const int x1 = static_cast<int>(std::ceil(cx + radius + 1.0f));
  const int y0 = static_cast<int>(std::floor(cy - radius - 1.0f));
  const int y1 = static_cast<int>(std::ceil(cy + radius + 1.0f));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - cx;
      const float dy = static_cast<float>(y) + 0.5f - cy;
      // A pixel centre exactly on the rim gets half coverage, fading to 0 half a pixel further
      // out; the box's extra pixel leaves room for that fringe.
      const float coverage = std::clamp(radius + 0.5f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      if (coverage > 0.0f)
        Blend(x, y, color, coverage);
    }
  }
}

void Canvas::Line(float u0, float v0, float u1, float v1, float width, engine::Color color) {
  const float w = static_cast<float>(width_);
  const float h = static_cast<float>(height_);
  const float ax = u0 * w, ay = v0 * h, bx = u1 * w, by = v1 * h;
  const float half = 0.5f * width * w;
  const int x0 = static_cast<int>(std::floor(std::min(ax, bx) - half - 1.0f));
  const int x1 = static_cast<int>(std::ceil(std::max(ax, bx) + half + 1.0f));
  const int y0 = static_cast<int>(std::floor(std::min(ay, by) - half - 1.0f));
  const int y1 = static_cast<int>(std::ceil(std::max(ay, by) + half + 1.0f));
  const float dx = bx - ax, dy = by - ay;
  // The lower bound avoids 0/0 when both ends coincide; t is then 0 and the line becomes a round
  // dot.
  const float length_squared = std::max(dx * dx + dy * dy, 1e-6f);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const float px = static_cast<float>(x) + 0.5f - ax;
      const float py = static_cast<float>(y) + 0.5f - ay;
      // Past either end, the clamp measures distance to the end point itself, which rounds the
      // caps.
      const float t = std::clamp((px * dx + py * dy) / length_squared, 0.0f, 1.0f);
      const float ex = px - t * dx, ey = py - t * dy;
      const float coverage = std::clamp(half + 0.5f - std::sqrt(ex * ex + ey * ey), 0.0f, 1.0f);
      if (coverage > 0.0f)
        Blend(x, y, color, coverage);
    }
  }
}

engine::TextureImage Canvas::ToImage(std::string name) const {
  engine::TextureImage image;
  image.texture_name = std::move(name);
  image.width = width_;
  image.height = height_;
  image.rgba.resize(pixels_.size() * 4);
  std::uint8_t* out = image.rgba.data();
  auto byte = [](float value) {
    // Adding 0.5 rounds to the nearest byte where the cast alone would truncate: 0.5 gives 128.
    return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
  };
  for (const engine::Color& c : pixels_) {
    out[0] = byte(c.r);
    out[1] = byte(c.g);
    out[2] = byte(c.b);
    out[3] = byte(c.a);
    out += 4;
  }
  return image;
}

}  // namespace starbore::art
