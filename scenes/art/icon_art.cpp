#include "scenes/art/icon_art.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "scenes/art/art_pieces.h"

namespace starbore::art {
namespace {

using engine::Color;
using engine::Vec3;

constexpr float kPi = std::numbers::pi_v<float>;

Vec3 Unit(Vec3 v) {
  return v * (1.0f / std::max(v.Length(), 1e-9f));
}

// The skin's colour where a sphere's direction `d` points: the skins are painted by direction,
// longitude across the texture and latitude down it.
Color SkinAt(const engine::TextureImage& skin, Vec3 d) {
  const float u = std::atan2(d.z, d.x) / (2.0f * kPi) + 0.5f;
  const float v = std::asin(std::clamp(d.y, -1.0f, 1.0f)) / kPi + 0.5f;
  const int x = std::clamp(static_cast<int>(u * static_cast<float>(skin.width)), 0, skin.width - 1);
  const int y =
      std::clamp(static_cast<int>(v * static_cast<float>(skin.height)), 0, skin.height - 1);
  const std::uint8_t* p = &skin.rgba[static_cast<std::size_t>((y * skin.width + x) * 4)];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f};
}

// Space and the tube: rings of panel seams that close in toward the vanishing point, brighter
// near the viewer, over a deep blue that lightens at the far end.
Color Tube(float u, float v) {
  const float x = u - 0.5f, y = v - 0.46f;
  const float radius = std::sqrt(x * x + y * y);
  const Color deep = Hex(0x050816), far_glow = Hex(0x3A5BD9);
  Color color = Mix(far_glow, deep, Smoothstep(0.0f, 0.18f, radius));
  // Depth along the tube: the wall at `radius` on the picture is 1/radius away.
  const float depth = 0.12f / std::max(radius, 0.02f);
  const float ring = depth * 2.0f - std::floor(depth * 2.0f);
  const float seam = Smoothstep(0.86f, 0.98f, ring) * (1.0f - Smoothstep(0.98f, 1.0f, ring));
  const float angle = std::atan2(y, x) / (2.0f * kPi) * 12.0f;
  const float strut = 1.0f - Smoothstep(0.0f, 0.05f, std::fabs(angle - std::round(angle)));
  const float near = Smoothstep(0.05f, 0.5f, radius);
  const Color wall = Mix(Hex(0x0E1A3A), Hex(0x1F6FB2), near);
  color = Mix(color, wall, Smoothstep(0.04f, 0.09f, radius));
  const float light = std::max(seam, strut * Smoothstep(0.06f, 0.2f, radius));
  return Mix(color, Hex(0x7FE3FF), 0.8f * light * near);
}

}  // namespace

engine::TextureImage MakeIcon(int size) {
  Canvas canvas(size, size);
  canvas.Fill(Tube);

  // The ball on the floor of the tube, lit from above and behind the viewer.
  // Only the balls: their skins do not depend on the track's shape.
  ArtSteps steps;
  AddBallArt(steps, ArtDetail{true, {}});
  ArtLibrary balls;
  steps.TakeAll(balls);
  const engine::TextureImage* skin = balls.FindTexture("Ball0");
  const float cx = 0.5f, cy = 0.73f, r = 0.17f;
  const Vec3 light = Unit(Vec3{-0.4f, 0.7f, 0.6f});
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      const float u = (static_cast<float>(px) + 0.5f) / static_cast<float>(size);
      const float v = (static_cast<float>(py) + 0.5f) / static_cast<float>(size);
      const float dx = (u - cx) / r, dy = (cy - v) / r;
      const float d2 = dx * dx + dy * dy;
      // Antialiased over a pixel at the rim.
      const float edge = (1.0f - std::sqrt(d2)) * r * static_cast<float>(size);
      const float coverage = std::clamp(edge + 0.5f, 0.0f, 1.0f);
      if (coverage <= 0.0f)
        continue;
      const Vec3 normal{dx, dy, std::sqrt(std::max(0.0f, 1.0f - d2))};
      // Turned a little, so the skin's pattern shows its face.
      const Vec3 direction{normal.x * 0.9f + normal.z * 0.44f, normal.y,
                           normal.z * 0.9f - normal.x * 0.44f};
      const Color base = skin ? SkinAt(*skin, direction) : Hex(0xE8412C);
      const float diffuse = 0.25f + 0.75f * std::max(0.0f, Dot(normal, light));
      const Vec3 half = Unit(light + Vec3{0, 0, 1});
      const float shine = std::pow(std::max(0.0f, Dot(normal, half)), 40.0f);
      const Color lit{std::min(1.0f, base.r * diffuse + shine),
                      std::min(1.0f, base.g * diffuse + shine),
                      std::min(1.0f, base.b * diffuse + shine), 1.0f};
      canvas.Blend(px, py, lit, coverage);
    }
  }
  return canvas.ToImage("Icon");
}

}  // namespace starbore::art
