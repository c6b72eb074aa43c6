// The tube segment and its five styles. The inside wall is panelled, with a raised rib at the
// start of every segment, so the eye can read the speed from the panels and ribs rushing past.
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <utility>

#include "scenes/art/art_pieces.h"
#include "scenes/art/mesh_shapes.h"
#include "scenes/art/noise.h"

namespace starbore::art {
namespace {

using engine::Color;

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kRibDepth = 0.08f;   // how far the rib stands off the wall
constexpr float kRibLength = 0.24f;  // along z
constexpr float kRepeatsAround = 4.0f;
constexpr float kRibBand = 0.08f;  // the texture's top rows hold the rib
// Segments wholly this far ahead of the camera (world units) are drawn from the coarse mesh.
constexpr float kTubeFarFrom = 8.0f;

struct TubeStyle {
  const char* pattern;
  Color base;
  Color seam;
  Color accent;  // the glow along the seams and on the rib
  float metallic;
};

constexpr std::array<TubeStyle, kTubeStyles> kStyles = {{
    {"steel", Hex(0x4A5A6E), Hex(0x141A22), Hex(0x40E0FF), 0.5f},
    {"grid", Hex(0x22133A), Hex(0x0A0614), Hex(0xFF3CC8), 0.2f},
    {"hex", Hex(0x17361F), Hex(0x07140A), Hex(0x8CFF3C), 0.2f},
    {"ribbed", Hex(0x6A3E16), Hex(0x1E1006), Hex(0xFFA020), 0.3f},
    {"ice", Hex(0xBBD6EA), Hex(0x4A4E86), Hex(0x9C64FF), 0.1f},
}};

// Distance to the nearest cell edge of a hexagonal tiling with cells one unit across (0 on an
// edge, 0.5 at a centre). The tiling repeats every 1 in x and every sqrt(3) in y.
float HexEdge(float x, float y) {
  constexpr float kRow = 1.7320508f;
  auto local = [&](float ox, float oy) {
    const float cx = (std::floor((x - ox) / 1.0f) + 0.5f) * 1.0f + ox;
    const float cy = (std::floor((y - oy) / kRow) + 0.5f) * kRow + oy;
    return std::pair(x - cx, y - cy);
  };
  // Cell centres form two interleaved rectangular lattices; the nearer centre owns the point.
  const auto [ax, ay] = local(0.0f, 0.0f);
  const auto [bx, by] = local(0.5f, kRow / 2.0f);
  const bool first = ax * ax + ay * ay < bx * bx + by * by;
  const float px = std::fabs(first ? ax : bx), py = std::fabs(first ? ay : by);
  return 0.5f - std::max(px * 0.5f + py * kRow * 0.5f, px);
}

Color PanelFill(const TubeStyle& style, int index, float u, float v, float pu, float pv) {
  switch (index) {
    case 0: {  // brushed steel
      const float grain = TileNoise(u * 96.0f, v * 6.0f, 96, 6, 3);
      return Scaled(style.base, 0.85f + 0.3f * grain);
    }
    case 1: {  // a fine glowing grid with a hatched band across each panel
      const float gx = std::fabs(std::fmod(pu * 8.0f, 1.0f) - 0.5f);
      const float gy = std::fabs(std::fmod(pv * 8.0f, 1.0f) - 0.5f);
      const float line = Smoothstep(0.44f, 0.5f, std::max(gx, gy));
      Color c = Mix(style.base, Scaled(style.accent, 0.6f), line);
      if (pv > 0.4f && pv < 0.6f && std::fmod((pu + pv) * 10.0f, 1.0f) < 0.5f)
        c = Mix(c, style.seam, 0.6f);
      return c;
    }
    case 2: {  // hexagon cells
      // Scaled so the cells come out nearly regular on the wall and the tiling repeats.
      const float edge = HexEdge(u * 20.0f, v * 9.0f * 1.7320508f);
      const float shade = 0.8f + 0.4f * TileNoise(u * 20.0f, v * 16.0f, 20, 16, 5);
      return Mix(Scaled(style.accent, 0.7f), Scaled(style.base, shade),
                 Smoothstep(0.02f, 0.08f, edge));
    }
    case 3: {  // ribbing across the tube and a chevron band pointing down the tube
      const float rib = 0.8f + 0.2f * std::sin(pv * 40.0f * std::numbers::pi_v<float>);
      Color c = Scaled(style.base, rib);
      const float across = std::fabs(pu - 0.5f);
      if (across < 0.18f) {
        // Pointing down the tube, the way the ball rolls.
        const float chevron = std::fmod(pv * 4.0f + across * 3.0f, 1.0f);
        if (chevron < 0.35f)
          c = Mix(c, style.accent, 0.85f);
      }
      return c;
    }
    default: {  // frosted ice with crystal streaks
      const float frost = TileNoise(u * 32.0f, v * 32.0f, 32, 32, 9);
      const float streak = TileNoise(u * 8.0f + v * 3.0f, v * 20.0f, 8, 20, 11);
      return Mix(Scaled(style.base, 0.85f + 0.2f * frost), Hex(0xF4FAFF),
                 Smoothstep(0.7f, 0.9f, streak) * 0.6f);
    }
  }
}

Canvas TubeTexture(int index, int size) {
  const TubeStyle& style = kStyles[static_cast<std::size_t>(index)];
  Canvas canvas(size, size);
  canvas.Fill([&](float u, float v) {
    if (v < kRibBand) {
      // The rib: bright banded metal, with the style's accent running along its middle.
      const float across = v / kRibBand;
      Color metal = Scaled(Hex(0xA8B0BC), 0.75f + 0.35f * std::sin(across * 3.14159f));
      if (std::fabs(across - 0.5f) < 0.12f)
        metal = style.accent;
      return metal;
    }
    // Two panels across the tile and two along it; seams between them.
    const float wall_v = (v - kRibBand) / (1.0f - kRibBand);
    const float pu = std::fmod(u * 2.0f, 1.0f);
    const float pv = std::fmod(wall_v * 2.0f, 1.0f);
    Color c = PanelFill(style, index, u, wall_v, pu, pv);
    const float edge = std::min(std::min(pu, 1.0f - pu), std::min(pv, 1.0f - pv));
    if (edge < 0.03f)
      c = Mix(style.seam, style.accent, Smoothstep(0.025f, 0.0f, edge) * 0.8f);
    else if (edge < 0.06f)
      c = Scaled(c, 0.75f + 5.0f * (edge - 0.03f));  // the bevel next to a seam
    // Rivets near the panel corners.
    const float cu = std::min(pu, 1.0f - pu), cv = std::min(pv, 1.0f - pv);
    const float rivet = std::hypot(cu - 0.08f, (cv - 0.08f) * 0.5f);
    if (rivet < 0.022f)
      c = Mix(Hex(0xD0D6DE), c, rivet / 0.022f);
    return c;
  });
  return canvas;
}

// One segment's mesh with `wall_rings` rings of vertices along the plain wall; `with_back`
// adds the rib's far side, which only a camera past the rib can see.
MeshBuilder SegmentMesh(const TrackShape& shape, int around, int wall_rings, bool with_back) {
  const float radius = shape.tube_radius, length = shape.segment_length;
  const float rib_v = kRibBand - 0.01f;
  MeshBuilder mesh;
  const Pose pose;
  const float wall_v0 = kRibBand;
  auto wall_v = [&](float z) { return wall_v0 + (1.0f - wall_v0) * z / length; };
  // The wall, a little darker where it meets the rib.
  const float shade_end = 0.7f;
  CylinderPatch near_rib{
      radius,     0.0f,      kTwoPi,
      kRibLength, shade_end, around,
      1,          true,      {{0.0f, wall_v(kRibLength)}, {kRepeatsAround, wall_v(shade_end)}}};
  AddCylinder(mesh, pose, near_rib, Hex(0xB8B8B8));
  CylinderPatch wall{radius,     0.0f,   kTwoPi,
                     shade_end,  length, around,
                     wall_rings, true,   {{0.0f, wall_v(shade_end)}, {kRepeatsAround, 1.0f}}};
  AddCylinder(mesh, pose, wall, Color{});
  // The rib: its face towards the axis and its two sides.
  CylinderPatch rib{radius - kRibDepth,
                    0.0f,
                    kTwoPi,
                    0.0f,
                    kRibLength,
                    around,
                    1,
                    true,
                    {{0.0f, 0.0f}, {kRepeatsAround, rib_v}}};
  AddCylinder(mesh, pose, rib, Color{});
  for (bool back : {false, true}) {
    if (back && !with_back)
      continue;
    RingPatch side{
        radius - kRibDepth,       radius, 0.0f,   kTwoPi,
        back ? kRibLength : 0.0f, back,   around, {{0.0f, 0.0f}, {kRepeatsAround, rib_v}}};
    AddRing(mesh, pose, side, Hex(0xD8D8D8));
  }
  return mesh;
}

}  // namespace

void AddTubeArt(ArtSteps& steps, const ArtDetail& detail) {
  steps.Add([detail](ArtLibrary& art) {
    // Far ahead the wall's lighting and fog change little along a segment, so one ring of wall
    // serves; the same count around keeps the rings where segments meet identical, without
    // cracks.
    const int around = detail.Pick(48, 24);
    auto segment = std::make_shared<engine::Mesh>(
        *SegmentMesh(detail.shape, around, detail.Pick(5, 2), true).Build("TubeSegment"));
    segment->far = SegmentMesh(detail.shape, around, 1, false).Build("TubeSegmentFar");
    segment->far_from = kTubeFarFrom;
    art.meshes.push_back(std::move(segment));
  });

  const int size = detail.Pick(256, 128);
  for (int i = 0; i < kTubeStyles; ++i) {
    steps.Add([i, size](ArtLibrary& art) {
      const std::string name = "Tube" + std::to_string(i);
      AddTexture(art, TubeTexture(i, size), name);
      const TubeStyle& style = kStyles[static_cast<std::size_t>(i)];
      MaterialDesc material{name, "lit", name};
      material.emission = Scaled(style.accent, 0.08f);
      material.metallic = style.metallic;
      material.smoothness = 0.55f;
      art.materials.push_back(material);
    });
  }
}

}  // namespace starbore::art
