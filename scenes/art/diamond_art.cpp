// The diamond: a faceted gem, a round brilliant in high detail and an octahedron in low.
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
using engine::Vec3;

constexpr float kPi = std::numbers::pi_v<float>;

// Facets shaded from deep blue to white, so neighbouring faces catch the light differently.
Color FacetColor(int index) {
  static constexpr Color kShades[] = {Hex(0x7FF6FF), Hex(0x2FA8FF), Hex(0xD8FCFF), Hex(0x4AD0FF),
                                      Hex(0x1C7CE8)};
  return kShades[index % 5];
}

// A facet of a convex gem centred on the origin, wound to face outwards.
void AddGemFacet(MeshBuilder& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 centre, int index) {
  if (Dot(Cross(b - a, c - a), a - centre) < 0.0f)
    std::swap(b, c);
  AddFacet(mesh, a, b, c, Vec2{0.5f, 0.0f}, Vec2{0.0f, 1.0f}, Vec2{1.0f, 1.0f}, FacetColor(index));
}

}  // namespace

void AddDiamondArt(ArtLibrary& art, const ArtDetail& detail) {
  MeshBuilder mesh;
  const Vec3 centre{0.0f, 0.02f, 0.0f};
  if (detail.low) {
    const Vec3 top{0.0f, 0.3f, 0.0f}, bottom{0.0f, -0.42f, 0.0f};
    const Vec3 ring[4] = {
        {0.36f, 0.04f, 0.0f}, {0.0f, 0.04f, 0.36f}, {-0.36f, 0.04f, 0.0f}, {0.0f, 0.04f, -0.36f}};
    for (int i = 0; i < 4; ++i) {
      AddGemFacet(mesh, ring[i], ring[(i + 1) % 4], top, centre, i);
      AddGemFacet(mesh, ring[i], ring[(i + 1) % 4], bottom, centre, i + 2);
    }
  } else {
    constexpr int kSides = 8;
    auto around = [](int i, float offset, float radius, float y) {
      const float a = (static_cast<float>(i) + offset) * 2.0f * kPi / kSides;
      return Vec3{radius * std::cos(a), y, radius * std::sin(a)};
    };
    const Vec3 table_centre{0.0f, 0.22f, 0.0f};
    const Vec3 apex{0.0f, -0.42f, 0.0f};
    int facet = 0;
    for (int i = 0; i < kSides; ++i) {
      const Vec3 t0 = around(i, 0.0f, 0.2f, 0.22f), t1 = around(i + 1, 0.0f, 0.2f, 0.22f);
      const Vec3 g0 = around(i, 0.5f, 0.4f, 0.05f), g_before = around(i - 1, 0.5f, 0.4f, 0.05f);
      const Vec3 l0 = around(i, 0.5f, 0.4f, 0.0f), l1 = around(i + 1, 0.5f, 0.4f, 0.0f);
      const Vec3 g1 = around(i + 1, 0.5f, 0.4f, 0.05f);
      AddGemFacet(mesh, table_centre, t0, t1, centre, facet++);  // the table
      AddGemFacet(mesh, t0, t1, g0, centre, facet++);            // crown star facets
      AddGemFacet(mesh, g_before, t0, g0, centre, facet++);
      AddGemFacet(mesh, g0, g1, l1, centre, facet++);  // the girdle band
      AddGemFacet(mesh, g0, l1, l0, centre, facet++);
      AddGemFacet(mesh, l0, l1, apex, centre, facet++);  // the pavilion
    }
  }
  AddMesh(art, mesh, "Diamond");
  MaterialDesc material{"Diamond", "lit", ""};
  material.emission = Scaled(Hex(0x4AD0FF), 0.3f);
  material.smoothness = 0.95f;
  material.metallic = 0.1f;
  art.materials.push_back(material);
}

}  // namespace starbore::art
