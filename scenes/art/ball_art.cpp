// The shop's eight balls: one sphere mesh, eight skins that differ in pattern as well as colour,
// and a ring for the planet. Skins are painted in direction space, so they have no seam and do
// not pinch at the poles.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "scenes/art/art_pieces.h"
#include "scenes/art/mesh_shapes.h"
#include "scenes/art/noise.h"

namespace starbore::art {
namespace {

using engine::Color;
using engine::Vec3;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBallRadius = 0.5f;

// The point of the unit sphere that AddSphere maps to (u, v).
Vec3 SphereDirection(float u, float v) {
  const float longitude = u * 2.0f * kPi;
  const float latitude = (v - 0.5f) * kPi;
  return {std::cos(latitude) * std::cos(longitude), std::sin(latitude),
          std::cos(latitude) * std::sin(longitude)};
}

float AngleBetween(Vec3 a, Vec3 b) {
  return std::acos(std::clamp(Dot(a, b), -1.0f, 1.0f));
}

Color Stripes(Vec3 d) {
  const float band = (std::asin(d.y) / kPi + 0.5f) * 7.0f;
  const float t = band - std::floor(band);
  if (t < 0.06f || t > 0.94f)
    return Hex(0x2B1A14);
  return static_cast<int>(band) % 2 == 0 ? Hex(0xE8412C) : Hex(0xF5EBD7);
}

// Dots at evenly spread points of a Fibonacci spiral.
constexpr int kDots = 20;
const std::array<Vec3, kDots>& DotCentres() {
  static const std::array<Vec3, kDots> kCentres = [] {
    std::array<Vec3, kDots> centres;
    for (int i = 0; i < kDots; ++i) {
      const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / kDots;
      const float r = std::sqrt(1.0f - y * y);
      const float a = static_cast<float>(i) * 2.39996323f;
      centres[static_cast<std::size_t>(i)] = {r * std::cos(a), y, r * std::sin(a)};
    }
    return centres;
  }();
  return kCentres;
}

Color Dots(Vec3 d) {
  // Compared by cosine, largest nearest: an arc cosine a dot a pixel would dominate the cost.
  float nearest = -1.0f;
  for (const Vec3& centre : DotCentres())
    nearest = std::max(nearest, Dot(d, centre));
  if (nearest > 0.9664f)  // within 0.26 rad
    return Hex(0xFAFAF5);
  if (nearest > 0.9553f)  // within 0.3 rad: the outline
    return Hex(0x0B4F4B);
  return Hex(0x19A7A0);
}

Color Checker(Vec3 d) {
  const float u = std::atan2(d.z, d.x) / (2.0f * kPi) + 0.5f;
  const float v = std::asin(d.y) / kPi + 0.5f;
  const int cell = static_cast<int>(u * 8.0f) + static_cast<int>(v * 4.0f);
  return cell % 2 == 0 ? Hex(0xFFD23C) : Hex(0x5A2D91);
}

Color Planet(Vec3 d) {
  // Turbulent bands of a gas giant, with one great storm.
  const float warp = Fractal3(d * 3.0f, 3, 41) - 0.5f;
  const float band = std::sin((d.y + 0.25f * warp) * 18.0f);
  Color c = Mix(Hex(0xC9893F), Hex(0xF1D9A6), 0.5f + 0.5f * band);
  c = Mix(c, Hex(0x8A4B22), Smoothstep(0.6f, 0.95f, std::fabs(band)) * 0.5f);
  const float storm = AngleBetween(d, {0.6f, -0.35f, -0.72f});
  if (storm < 0.32f)
    c = Mix(Hex(0xB8432A), c, Smoothstep(0.12f, 0.32f, storm));
  return c;
}

Color Chrome(Vec3 d) {
  // A mirror of a bright sky over a dark ground, with a sharp horizon.
  if (d.y > 0.0f)
    return Mix(Hex(0xB9D7F2), Hex(0xF2F7FF), Smoothstep(0.0f, 0.8f, d.y));
  const float ground = Smoothstep(0.0f, -0.15f, d.y);
  return Mix(Hex(0x3A3F46), Mix(Hex(0x6B5A48), Hex(0x25221F), -d.y), ground);
}

Color Glow(Vec3 d) {
  const float longitude = std::atan2(d.z, d.x);
  const float lines = std::fabs(std::sin(longitude * 3.0f + d.y * 5.0f));
  Color c = Hex(0x0E1526);
  c = Mix(c, Hex(0x3CF2FF), Smoothstep(0.12f, 0.0f, lines));
  const float equator = std::fabs(d.y);
  c = Mix(c, Hex(0xFF3CD2), Smoothstep(0.08f, 0.02f, equator));
  return c;
}

Color Eyeball(Vec3 d) {
  const Vec3 gaze{0.0f, 0.0f, -1.0f};
  const float angle = AngleBetween(d, gaze);
  if (angle < 0.17f) {
    // The pupil, with a glint.
    const float glint = AngleBetween(d, Normalized({0.08f, 0.08f, -1.0f}));
    return glint < 0.05f ? Hex(0xFFFFFF) : Hex(0x080808);
  }
  if (angle < 0.44f) {
    const float streak = Fractal3(d * 24.0f, 2, 7);
    const Color iris = Mix(Hex(0x1C7C6C), Hex(0x63C7E6), (angle - 0.17f) / 0.27f);
    return angle > 0.41f ? Hex(0x123A36) : Scaled(iris, 0.75f + 0.5f * streak);
  }
  // The white, with red veins drawn from ridges of noise.
  const float vein = 1.0f - std::fabs(2.0f * Fractal3(d * 5.0f, 3, 13) - 1.0f);
  const float strength = Smoothstep(0.9f, 0.97f, vein) * Smoothstep(0.5f, 1.6f, angle);
  return Mix(Hex(0xF4EFE8), Hex(0xC6283A), strength * 0.8f);
}

Color Lava(Vec3 d) {
  const float ridge = 1.0f - std::fabs(2.0f * Fractal3(d * 3.5f, 3, 29) - 1.0f);
  const float crack = Smoothstep(0.9f, 0.97f, ridge);
  const float rock = 0.5f + 0.4f * Noise3(d * 14.0f, 31);
  return Mix(Scaled(Hex(0x2A2420), rock), Mix(Hex(0xFF5A14), Hex(0xFFE066), crack), crack);
}

struct BallSkin {
  Color (*paint)(Vec3);
  float metallic;
  float smoothness;
  Color emission;
};

constexpr std::array<BallSkin, kBalls> kSkins = {{
    {Stripes, 0.0f, 0.6f, Hex(0x000000)},
    {Dots, 0.0f, 0.6f, Hex(0x000000)},
    {Checker, 0.0f, 0.5f, Hex(0x000000)},
    {Planet, 0.0f, 0.3f, Hex(0x000000)},
    {Chrome, 1.0f, 0.92f, Hex(0x000000)},
    {Glow, 0.0f, 0.7f, Hex(0xCCCCCC)},
    {Eyeball, 0.0f, 0.8f, Hex(0x000000)},
    {Lava, 0.0f, 0.2f, Hex(0x994010)},
}};

// Concentric bands of the planet's ring, with a dark gap; alpha carries the see-through.
Canvas RingTexture(int width) {
  Canvas canvas(width, 8);
  canvas.Fill([](float, float v) {
    const float bands = 0.6f + 0.4f * std::sin(v * 40.0f) * std::sin(v * 13.0f + 1.0f);
    Color c = Mix(Hex(0xD9C7A1, 0.85f), Hex(0x8F7B5E, 0.6f), bands);
    if (std::fabs(v - 0.62f) < 0.05f)
      c.a = 0.1f;
    c.a *= Smoothstep(0.0f, 0.08f, v) * Smoothstep(1.0f, 0.9f, v);
    return c;
  });
  return canvas;
}

}  // namespace

void AddBallArt(ArtSteps& steps, const ArtDetail& detail) {
  steps.Add([detail](ArtLibrary& art) {
    MeshBuilder mesh;
    AddSphere(mesh, Pose{}, kBallRadius, detail.Pick(32, 16), detail.Pick(16, 8), false, Color{});
    AddMesh(art, mesh, "Ball");
  });
  steps.Add([detail](ArtLibrary& art) {
    // Tilted a little out of the horizontal; both faces, as it is seen from above and below.
    MeshBuilder mesh;
    const Pose tilt{engine::Quat::AxisAngle({1, 0, 0}, 72.0f), {}};
    for (bool back : {false, true}) {
      AddRing(mesh, tilt, {0.64f, 0.98f, 0.0f, 2.0f * kPi, 0.0f, back, detail.Pick(48, 24), {}},
              Color{});
    }
    AddMesh(art, mesh, "BallRing");
  });

  const int width = detail.Pick(256, 128);
  for (int i = 0; i < kBalls; ++i) {
    steps.Add([i, width](ArtLibrary& art) {
      const BallSkin& skin = kSkins[static_cast<std::size_t>(i)];
      Canvas canvas(width, width / 2);
      canvas.Fill([&](float u, float v) { return skin.paint(SphereDirection(u, v)); });
      const std::string name = "Ball" + std::to_string(i);
      AddTexture(art, canvas, name);
      MaterialDesc material{name, "lit", name};
      material.metallic = skin.metallic;
      material.smoothness = skin.smoothness;
      material.emission = skin.emission;
      art.materials.push_back(material);
    });
  }
  steps.Add([detail](ArtLibrary& art) {
    AddTexture(art, RingTexture(detail.Pick(64, 32)), "BallRing");
    art.materials.push_back(MaterialDesc{"BallRing", "transparent", "BallRing"});
  });

  steps.Add([detail](ArtLibrary& art) {
    // The glow the ball leaves behind it near top speed: a cone a unit long, its base the ball's
    // width, drawn added to the scene; the run stretches it along z with the speed.
    MeshBuilder mesh;
    AddLathe(mesh, Pose{}, {{-1.0f, 0.0f}, {-0.6f, 0.2f}, {0.0f, 0.44f}}, detail.Pick(24, 12),
             Color{});
    AddMesh(art, mesh, "SpeedTrail");
    MaterialDesc trail{"SpeedTrail", "additive", ""};
    trail.color = Hex(0x000000);
    art.materials.push_back(trail);
  });
}

}  // namespace starbore::art
