// A floating-point RGBA drawing surface for procedural textures: paint every pixel from a
// function of its texture coordinates, draw antialiased shapes over it, then quantize it into an
// engine::TextureImage.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/render/texture_image.h"

namespace starbore::art {

// 0xRRGGBB as a colour.
constexpr engine::Color Hex(unsigned rgb, float alpha = 1.0f) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
          static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
          alpha};
}
// Inline: every textured pixel calls these a few times.
inline engine::Color Mix(engine::Color a, engine::Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}
inline engine::Color Scaled(engine::Color c, float brightness) {  // rgb only
  return {c.r * brightness, c.g * brightness, c.b * brightness, c.a};
}
inline float Smoothstep(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

class Canvas {
 public:
  Canvas(int width, int height, engine::Color fill = {0.0f, 0.0f, 0.0f, 1.0f});

  int width() const { return width_; }
  int height() const { return height_; }
  engine::Color& At(int x, int y) { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }
  const engine::Color& At(int x, int y) const {
    return pixels_[static_cast<std::size_t>(y * width_ + x)];
  }

  // Sets every pixel to paint(u, v) at its centre; u and v in 0..1 as meshes address them.
  template <class Paint>
  void Fill(Paint paint) {
    FillRows(paint, 0, height_);
  }
  // Fill for rows first..last-1 only, so a large picture can be painted a band at a time.
  template <class Paint>
  void FillRows(Paint paint, int first, int last) {
    for (int y = std::max(first, 0); y < std::min(last, height_); ++y) {
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height_);
      for (int x = 0; x < width_; ++x)
        At(x, y) = paint((static_cast<float>(x) + 0.5f) / static_cast<float>(width_), v);
    }
  }

  // Blends `color` (its alpha times `coverage`) over one pixel; coordinates wrap around.
  void Blend(int x, int y, engine::Color color, float coverage);
  // A disc around (u, v) with radius `r`, all in uv units of the width (circles stay round on
  // non-square canvases), antialiased over one pixel; wraps at the edges.
  void Disc(float u, float v, float r, engine::Color color);
  // A line of `width` (uv units of the width) from (u0, v0) to (u1, v1) with round ends.
  void Line(float u0, float v0, float u1, float v1, float width, engine::Color color);

  engine::TextureImage ToImage(std::string name) const;

 private:
  int width_;
  int height_;
  std::vector<engine::Color> pixels_;
};

}  // namespace starbore::art
