// The time capsule: a glowing pill lying across the track with a clock face on its front and
// back, so it reads as "time" at a glance.
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "scenes/art/art_pieces.h"
#include "scenes/art/mesh_shapes.h"

namespace starbore::art {
namespace {

using engine::Color;
using engine::Vec2;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kRadius = 0.28f;
constexpr float kHalfLength = 0.25f;  // of the straight part
constexpr float kDecalHalf = 0.2f;    // the clock face is 0.4 across
constexpr UvRect kBody{{0.0f, 0.0f}, {0.5f, 1.0f}};
constexpr UvRect kClock{{0.5f, 0.0f}, {1.0f, 0.5f}};

// Left half: the body, a glassy teal with bright bands. Top right: the clock face.
Canvas CapsuleTexture(int size) {
  Canvas canvas(size, size);
  canvas.Fill([](float u, float v) {
    if (u < 0.5f) {
      const float band = std::fabs(std::fmod(v * 6.0f, 1.0f) - 0.5f);
      const Color glass = Mix(Hex(0x0E6F7A), Hex(0x63F0E0), 0.5f + 0.5f * std::sin(u * 12.0f));
      return band < 0.06f ? Hex(0xE8FFFA) : glass;
    }
    return Mix(Hex(0x0E6F7A), Hex(0x63F0E0), 0.5f);  // around the dial: the body's mean teal
  });
  // The face: a pale dial inside a dark bezel, twelve ticks, hands at ten past ten. On the body
  // u runs up the face and v to its right, so a point at `reach` towards hour angle `a`
  // (clockwise from twelve) is at (cx + reach cos a, cy + reach sin a).
  const float cx = 0.75f, cy = 0.25f;  // in uv
  auto at = [&](float a, float reach) {
    return std::pair(cx + reach * std::cos(a), cy + reach * std::sin(a));
  };
  canvas.Disc(cx, cy, 0.24f, Hex(0x1B2A33));
  canvas.Disc(cx, cy, 0.21f, Hex(0xF6F3EA));
  for (int hour = 0; hour < 12; ++hour) {
    const float a = static_cast<float>(hour) * kPi / 6.0f;
    const auto [u0, v0] = at(a, hour % 3 == 0 ? 0.14f : 0.16f);
    const auto [u1, v1] = at(a, 0.19f);
    canvas.Line(u0, v0, u1, v1, hour % 3 == 0 ? 0.025f : 0.014f, Hex(0x1B2A33));
  }
  const auto [hu, hv] = at(10.0f / 12.0f * 2.0f * kPi + (10.0f / 60.0f) * kPi / 6.0f, 0.1f);
  const auto [mu, mv] = at(10.0f / 60.0f * 2.0f * kPi, 0.16f);
  canvas.Line(cx, cy, hu, hv, 0.03f, Hex(0x1B2A33));
  canvas.Line(cx, cy, mu, mv, 0.02f, Hex(0x1B2A33));
  canvas.Disc(cx, cy, 0.02f, Hex(0xE0483A));
  return canvas;
}

}  // namespace

void AddCapsuleArt(ArtLibrary& art, const ArtDetail& detail) {
  const int around = detail.Pick(24, 12);
  const int cap_rows = detail.Pick(6, 3);
  // The pill's profile along its axis: a hemisphere, the straight part, a hemisphere.
  std::vector<Vec2> profile;
  for (int i = 0; i <= cap_rows; ++i) {
    const float a = -kPi / 2.0f + kPi / 2.0f * static_cast<float>(i) / static_cast<float>(cap_rows);
    profile.push_back({-kHalfLength + kRadius * std::sin(a), kRadius * std::cos(a)});
  }
  for (int i = 0; i <= cap_rows; ++i) {
    const float a = kPi / 2.0f * static_cast<float>(i) / static_cast<float>(cap_rows);
    profile.push_back({kHalfLength + kRadius * std::sin(a), kRadius * std::cos(a)});
  }
  profile.front().y = 0.0f;
  profile.back().y = 0.0f;

  // Turned so the axis lies along x: the model's +x then faces -z, towards the ball.
  const Pose across{engine::Quat::AxisAngle({0, 1, 0}, 90.0f), {}};
  MeshBuilder mesh;
  AddLathe(mesh, across, profile, around, Color{}, kBody);
  // The clock decals stand just off the body, bent to follow it, front and back.
  const float arc = kDecalHalf / (kRadius + 0.006f);
  // The back one is the front one turned half round about y, which would stand its clock on
  // its head: it reads the texture backwards in both directions.
  for (bool back : {false, true}) {
    const UvRect uv = back ? UvRect{kClock.max, kClock.min} : kClock;
    const float facing = back ? kPi : 0.0f;
    AddCylinder(mesh, across,
                {kRadius + 0.006f, facing - arc, facing + arc, -kDecalHalf, kDecalHalf,
                 detail.Pick(8, 4), detail.Pick(4, 2), false, uv},
                Color{});
  }
  AddMesh(art, mesh, "TimeCapsule");

  AddTexture(art, CapsuleTexture(detail.Pick(128, 64)), "TimeCapsule");
  MaterialDesc material{"TimeCapsule", "lit", "TimeCapsule"};
  material.emission = Scaled(Hex(0x3FE0D0), 0.25f);
  material.smoothness = 0.85f;
  art.materials.push_back(material);
}

}  // namespace starbore::art
