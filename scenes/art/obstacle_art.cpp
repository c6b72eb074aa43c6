// The obstacles: a block standing on the tube wall, and the bar across the tube that rotates.
#include <cmath>

#include "scenes/art/art_pieces.h"
#include "scenes/art/mesh_shapes.h"
#include "scenes/art/motifs.h"
#include "scenes/art/noise.h"

namespace starbore::art {
namespace {

using engine::Color;
using engine::Vec3;

constexpr UvRect kHazardHalf{{0.0f, 0.0f}, {1.0f, 0.5f}};
constexpr UvRect kPanelHalf{{0.0f, 0.5f}, {1.0f, 1.0f}};

// Top half: framed hazard stripes for the face the ball meets. Bottom half: riveted dark
// plating with a red warning strip.
Canvas ObstacleTexture(int size) {
  Canvas canvas(size, size);
  canvas.Fill([](float u, float v) {
    if (v < 0.5f) {
      const float fv = v * 2.0f;
      const float frame = std::min(std::min(u, 1.0f - u), std::min(fv, 1.0f - fv));
      if (frame < 0.07f)
        return Scaled(Hex(0x2A2D33), 0.8f + 2.0f * frame);
      return HazardStripes(u, fv, 3.0f);
    }
    const float pv = (v - 0.5f) * 2.0f;
    Color c = Scaled(Hex(0x3A3F48), 0.8f + 0.25f * TileNoise(u * 16.0f, pv * 16.0f, 16, 16, 21));
    if (std::fabs(pv - 0.5f) < 0.06f)
      c = Hex(0xFF3B2E);
    const float ru = std::fmod(u * 4.0f, 1.0f), rv = std::fmod(pv * 4.0f, 1.0f);
    if (std::hypot(ru - 0.5f, rv - 0.5f) < 0.08f)
      c = Hex(0x9AA3AE);
    return c;
  });
  return canvas;
}

Canvas HazardTexture(int width) {
  Canvas canvas(width, width / 4);
  canvas.Fill([](float u, float v) {
    const float edge = std::min(v, 1.0f - v);
    if (edge < 0.12f)
      return Hex(0x23262C);
    return HazardStripes(u * 4.0f, v, 1.0f);
  });
  return canvas;
}

}  // namespace

void AddObstacleArt(ArtLibrary& art, const ArtDetail& detail) {
  const float tube_radius = detail.shape.tube_radius;
  // The block stands on the bottom of the tube; its foot sinks below the curved wall so no gap
  // shows under its corners.
  {
    MeshBuilder mesh;
    const float foot = -tube_radius - 0.1f;
    const float top = -tube_radius + 1.0f;
    AddBox(mesh, Pose{{}, {0.0f, (foot + top) / 2.0f, 0.0f}}, {0.6f, (top - foot) / 2.0f, 0.4f},
           Color{}, kHazardHalf, kPanelHalf);
    // A raised cap plate and steel trims on the four upright edges and round the top, lighter,
    // so the block reads as a bevelled, panelled piece rather than a bare striped cube; too
    // small to see in low detail.
    if (!detail.low) {
      AddBox(mesh, Pose{{}, {0.0f, top + 0.05f, 0.0f}}, {0.5f, 0.05f, 0.32f}, Hex(0xC8C8C8),
             kPanelHalf, kPanelHalf);
      const Color trim = Hex(0xAEB6C2);
      const float middle = (foot + top) / 2.0f, height = (top - foot) / 2.0f;
      for (float x : {-0.6f, 0.6f}) {
        for (float z : {-0.4f, 0.4f}) {
          AddBox(mesh, Pose{{}, {x, middle, z}}, {0.07f, height + 0.01f, 0.07f}, trim, kPanelHalf,
                 kPanelHalf);
        }
        AddBox(mesh, Pose{{}, {x, top, 0.0f}}, {0.07f, 0.05f, 0.42f}, trim, kPanelHalf, kPanelHalf);
      }
      for (float z : {-0.4f, 0.4f}) {
        AddBox(mesh, Pose{{}, {0.0f, top, z}}, {0.62f, 0.05f, 0.07f}, trim, kPanelHalf, kPanelHalf);
      }
    }
    AddMesh(art, mesh, "Obstacle");
  }
  // The bar spans the tube from wall to wall, with bumpers at both ends: two arms joined by a
  // ring round the open core the camera rides through, instead of a hub at the axis.
  {
    MeshBuilder mesh;
    const float reach = tube_radius - 0.15f;
    const float core = detail.shape.clear_core_radius;
    const float ring = core + 0.1f;
    const UvRect stripes{{0.0f, 0.0f}, {1.5f, 1.0f}};
    const float arm = (reach - 0.1f - ring) / 2.0f;
    for (float side : {-1.0f, 1.0f})
      AddBox(mesh, Pose{{}, {side * (ring + arm), 0.0f, 0.0f}}, {arm, 0.17f, 0.17f}, Color{},
             stripes, stripes);
    for (float side : {-1.0f, 1.0f}) {
      AddBox(mesh, Pose{{}, {side * (reach - 0.05f), 0.0f, 0.0f}}, {0.08f, 0.26f, 0.26f},
             Hex(0x505560), {{0.0f, 0.0f}, {0.2f, 0.1f}}, {{0.0f, 0.0f}, {0.2f, 0.1f}});
    }
    const int around = detail.Pick(24, 12);
    const UvRect dark{{0.0f, 0.0f}, {0.2f, 0.1f}};
    AddSlab(mesh, Pose{}, {core, ring + 0.05f, 0.0f, 6.2831853f, -0.2f, 0.2f, around, dark, dark},
            Hex(0x8A909C));
    AddMesh(art, mesh, "RotatingBar");
  }

  AddTexture(art, ObstacleTexture(detail.Pick(128, 64)), "Obstacle");
  AddTexture(art, HazardTexture(detail.Pick(128, 64)), "Hazard");
  MaterialDesc block{"Obstacle", "lit", "Obstacle"};
  block.emission = Scaled(Hex(0xFF3B2E), 0.05f);
  block.metallic = 0.3f;
  art.materials.push_back(block);
  MaterialDesc bar{"RotatingBar", "lit", "Hazard"};
  bar.metallic = 0.2f;
  art.materials.push_back(bar);
}

}  // namespace starbore::art
