// The checkpoint gate: a glowing ring just inside the tube wall, and the ring of shards it bursts
// into as the ball passes.
#include <cmath>
#include <numbers>
#include <utility>

#include "scenes/art/art_pieces.h"
#include "scenes/art/mesh_shapes.h"

namespace starbore::art {
namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

constexpr float kPi = std::numbers::pi_v<float>;

// A tetrahedron, each face wound to face away from the opposite corner.
void AddShard(MeshBuilder& mesh, const Vec3 (&corners)[4], Color color) {
  static constexpr int kFaces[4][4] = {{0, 1, 2, 3}, {0, 1, 3, 2}, {0, 2, 3, 1}, {1, 2, 3, 0}};
  for (const auto& face : kFaces) {
    Vec3 a = corners[face[0]], b = corners[face[1]], c = corners[face[2]];
    const Vec3 away = a - corners[face[3]];
    if (Dot(Cross(b - a, c - a), away) < 0.0f)
      std::swap(b, c);
    AddFacet(mesh, a, b, c, Vec2{0.5f, 0.0f}, Vec2{0.0f, 1.0f}, Vec2{1.0f, 1.0f}, color);
  }
}

// Bright dashes along the ring, with a hot centre line across it.
Canvas GateTexture(int width) {
  Canvas canvas(width, width / 4);
  canvas.Fill([](float u, float v) {
    const float dash = std::fmod(u * 4.0f, 1.0f);
    const float across = 1.0f - std::fabs(v - 0.5f) * 2.0f;
    const Color glow = Mix(Hex(0x1AA6FF), Hex(0xE8FBFF), across * across);
    return dash < 0.7f ? glow : Scaled(Hex(0x0C2A44), 0.6f + 0.4f * across);
  });
  return canvas;
}

}  // namespace

void AddCheckpointArt(ArtLibrary& art, const ArtDetail& detail) {
  const float gate_radius = detail.shape.tube_radius - 0.2f;
  {
    MeshBuilder mesh;
    AddTorus(mesh, Pose{}, gate_radius, 0.1f, detail.Pick(64, 32), detail.Pick(10, 6), 8.0f,
             Color{});
    // Emitter blocks around the ring.
    for (int k = 0; k < 8; ++k) {
      const float angle = static_cast<float>(k) * kPi / 4.0f;
      const Pose pose{engine::Quat::AxisAngle({0, 0, 1}, angle * engine::kRadiansToDegrees),
                      {gate_radius * std::cos(angle), gate_radius * std::sin(angle), 0.0f}};
      AddBox(mesh, pose, {0.09f, 0.16f, 0.16f}, Hex(0x8090A0), {{0.75f, 0.0f}, {0.95f, 0.2f}},
             {{0.75f, 0.0f}, {0.95f, 0.2f}});
    }
    AddMesh(art, mesh, "CheckpointGate");
  }
  {
    // Shards pointing outwards around the gate's circle, alternately white, cyan and gold.
    MeshBuilder mesh;
    const int shards = detail.Pick(24, 12);
    const Color colours[] = {Hex(0xFFFFFF), Hex(0x6AE4FF), Hex(0xFFD66A)};
    for (int k = 0; k < shards; ++k) {
      const float angle = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(shards);
      const Vec3 radial{std::cos(angle), std::sin(angle), 0.0f};
      const Vec3 tangent{-radial.y, radial.x, 0.0f};
      const float length = 0.3f + 0.15f * static_cast<float>(k % 3);
      const Vec3 base = radial * (gate_radius - 0.5f);
      const Vec3 corners[4] = {
          base + tangent * 0.08f + Vec3{0, 0, -0.05f},
          base - tangent * 0.08f + Vec3{0, 0, -0.05f},
          base + Vec3{0, 0, 0.07f},
          base + radial * length,
      };
      AddShard(mesh, corners, colours[k % 3]);
    }
    AddMesh(art, mesh, "CheckpointBurst");
  }

  AddTexture(art, GateTexture(detail.Pick(128, 64)), "CheckpointGate");
  art.materials.push_back(MaterialDesc{"CheckpointGate", "unlit", "CheckpointGate"});
  // Lit, with a glow of their own: each shard's faces take the light differently, so they read
  // as solid spikes rather than flat white cut-outs.
  MaterialDesc burst{"CheckpointBurst", "lit", ""};
  burst.emission = Hex(0x6A6A6A);
  burst.metallic = 0.5f;
  burst.smoothness = 0.7f;
  art.materials.push_back(burst);
}

}  // namespace starbore::art
