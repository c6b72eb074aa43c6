// The barrier wall across the tube: a frame of hub, rim and spokes with kBarrierDoors slots, and
// the door panel that closes one slot. A closed door is a solid, framed panel of warning stripes
// crossed by a pale X; an open slot is an empty hole in the frame: the two differ in shape and
// brightness pattern, not in colour alone.
#include <cmath>
#include <numbers>

#include "scenes/art/art_pieces.h"
#include "scenes/art/mesh_shapes.h"
#include "scenes/art/motifs.h"

namespace starbore::art {
namespace {

using engine::Color;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kInnerRimWidth = 0.12f;
constexpr float kRimWidth = 0.18f;
constexpr float kSpokeHalfWidth = 0.09f;
constexpr float kFrameHalfDepth = 0.16f;
constexpr float kDoorHalfDepth = 0.1f;
constexpr float kSlotAngle = 2.0f * kPi / kBarrierDoors;

Canvas DoorTexture(int size) {
  Canvas canvas(size, size);
  canvas.Fill([](float u, float v) {
    const float frame = std::min(std::min(u, 1.0f - u), std::min(v, 1.0f - v));
    if (frame < 0.08f) {
      // A dark frame with a pale bevel on its inner edge.
      return frame > 0.06f ? Hex(0xC9CDD4) : Hex(0x2A2D33);
    }
    Color c = HazardStripes(u, v, 4.0f);
    // The cross brace: two pale bars with dark outlines.
    const float d = std::min(std::fabs(u - v), std::fabs(u + v - 1.0f)) * 0.7071f;
    if (d < 0.075f)
      c = d < 0.055f ? Hex(0xDADDE2) : Hex(0x16161A);
    return c;
  });
  return canvas;
}

}  // namespace

void AddBarrierArt(ArtLibrary& art, const ArtDetail& detail) {
  const float tube_radius = detail.shape.tube_radius;
  // An inner rim round the open core takes the place of a hub at the axis.
  const float core = detail.shape.clear_core_radius;
  const float inner_rim = core + kInnerRimWidth;
  const int around = detail.Pick(64, 32);
  const UvRect plain{{0.0f, 0.0f}, {0.1f, 0.1f}};
  {
    MeshBuilder mesh;
    const Color steel = Hex(0x5C6470);
    // Rim against the tube wall, and an inner rim round the core the camera rides through.
    AddSlab(mesh, Pose{},
            {tube_radius - kRimWidth, tube_radius, 0.0f, 2.0f * kPi, -kFrameHalfDepth,
             kFrameHalfDepth, around, plain, plain},
            steel);
    AddSlab(mesh, Pose{},
            {core, inner_rim, 0.0f, 2.0f * kPi, -kFrameHalfDepth, kFrameHalfDepth,
             detail.Pick(32, 16), plain, plain},
            Hex(0x3A3F48));
    // Spokes between the slots; the slots are centred at the bottom and every kSlotAngle on.
    const float spoke_length = tube_radius - kRimWidth - inner_rim;
    for (int k = 0; k < kBarrierDoors; ++k) {
      const float angle = -kPi / 2.0f + kSlotAngle / 2.0f + static_cast<float>(k) * kSlotAngle;
      const float middle = inner_rim + spoke_length / 2.0f;
      const Pose pose{engine::Quat::AxisAngle({0, 0, 1}, angle * engine::kRadiansToDegrees),
                      {middle * std::cos(angle), middle * std::sin(angle), 0.0f}};
      AddBox(mesh, pose, {spoke_length / 2.0f + 0.02f, kSpokeHalfWidth, kFrameHalfDepth}, steel,
             plain, plain);
    }
    AddMesh(art, mesh, "BarrierFrame");
  }
  {
    // One door, filling the slot at the bottom between its two spokes.
    MeshBuilder mesh;
    const float r0 = inner_rim + 0.02f;
    const float r1 = tube_radius - kRimWidth - 0.02f;
    const float spoke_angle = kSpokeHalfWidth / ((r0 + r1) / 2.0f);
    const float half = kSlotAngle / 2.0f - spoke_angle;
    AddSlab(mesh, Pose{},
            {r0, r1, -kPi / 2.0f - half, -kPi / 2.0f + half, -kDoorHalfDepth, kDoorHalfDepth,
             detail.Pick(16, 8), UvRect{}, plain},
            Color{});
    AddMesh(art, mesh, "BarrierDoor");
  }

  AddTexture(art, DoorTexture(detail.Pick(128, 64)), "BarrierDoor");
  MaterialDesc frame{"BarrierFrame", "lit", ""};
  frame.metallic = 0.6f;
  frame.smoothness = 0.5f;
  art.materials.push_back(frame);
  MaterialDesc door{"BarrierDoor", "lit", "BarrierDoor"};
  door.emission = Scaled(Hex(0xFFC814), 0.06f);
  art.materials.push_back(door);
}

}  // namespace starbore::art
