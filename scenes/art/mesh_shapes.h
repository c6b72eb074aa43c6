// Parametric solids and surfaces added into a MeshBuilder: the building blocks of the game's
// models. Angles are in radians, measured from +x towards +y about the z axis; lengths in world
// units.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "scenes/art/mesh_builder.h"

namespace starbore::art {

// Where a shape goes: rotated about the origin, then moved.
struct Pose {
  engine::Quat rotation;
  engine::Vec3 offset;

  engine::Vec3 Point(engine::Vec3 p) const { return rotation.Rotate(p) + offset; }
  engine::Vec3 Direction(engine::Vec3 d) const { return rotation.Rotate(d); }
};

// A part of a texture atlas, in uv units.
struct UvRect {
  engine::Vec2 min{0.0f, 0.0f};
  engine::Vec2 max{1.0f, 1.0f};

  engine::Vec2 At(float u, float v) const {
    return {min.x + (max.x - min.x) * u, min.y + (max.y - min.y) * v};
  }
};

// An axis-aligned box of the given half extents, flat-shaded; the face towards -z (the side the
// ball comes from) gets `front`, every other face `sides`.
void AddBox(MeshBuilder& mesh, const Pose& pose, engine::Vec3 half, engine::Color color,
            UvRect front, UvRect sides);

// Part of a cylinder about the z axis, from angle a0 to a1 and from z0 to z1; seen from inside
// when `inward`. u runs along the angle over `uv`, v along z.
struct CylinderPatch {
  float radius = 1.0f;
  float a0 = 0.0f, a1 = 6.2831853f;
  float z0 = 0.0f, z1 = 1.0f;
  int segments = 16;  // around
  int rings = 1;      // along z
  bool inward = false;
  UvRect uv;
};
void AddCylinder(MeshBuilder& mesh, const Pose& pose, const CylinderPatch& patch,
                 engine::Color color);

// A flat ring sector in the plane z = `z` between radii r0 < r1 and angles a0 < a1, facing -z
// or +z. u runs along the angle, v from the inner to the outer radius.
struct RingPatch {
  float r0 = 0.0f, r1 = 1.0f;
  float a0 = 0.0f, a1 = 6.2831853f;
  float z = 0.0f;
  bool faces_back = false;  // faces +z instead of -z
  int segments = 16;
  UvRect uv;
};
void AddRing(MeshBuilder& mesh, const Pose& pose, const RingPatch& ring, engine::Color color);

// A closed slab: the ring sector between radii r0 < r1 and angles a0 < a1, from z0 to z1.
// Its front (-z) face gets `front` (u along the angle, v outwards), the rest `sides`. With r0 at
// 0 it has no inner wall; over a full turn it has no end walls.
struct SlabPatch {
  float r0 = 0.0f, r1 = 1.0f;
  float a0 = 0.0f, a1 = 6.2831853f;
  float z0 = -0.1f, z1 = 0.1f;
  int segments = 16;
  UvRect front;
  UvRect sides;
};
void AddSlab(MeshBuilder& mesh, const Pose& pose, const SlabPatch& slab, engine::Color color);

// A UV sphere with its poles on the y axis; u runs around from +x, v from the bottom pole (0)
// to the top (1). Seen from inside when `inward`.
void AddSphere(MeshBuilder& mesh, const Pose& pose, float radius, int segments, int rings,
               bool inward, engine::Color color, UvRect uv = {});

// A torus about the z axis; u runs around the big circle `repeats` times, v around the tube.
void AddTorus(MeshBuilder& mesh, const Pose& pose, float major, float minor, int segments,
              int sides, float repeats, engine::Color color);

// A solid of revolution about the z axis through `profile`, a list of (z, radius) points with
// z rising; a radius of 0 closes the solid at that end. u runs around, v along the profile.
void AddLathe(MeshBuilder& mesh, const Pose& pose, const std::vector<engine::Vec2>& profile,
              int segments, engine::Color color, UvRect uv = {});

// A triangle with its own flat normal.
void AddFacet(MeshBuilder& mesh, engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Vec2 ua,
              engine::Vec2 ub, engine::Vec2 uc, engine::Color color);

}  // namespace starbore::art
