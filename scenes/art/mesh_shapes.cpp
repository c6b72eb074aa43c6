/*
 * Turns shape descriptions into vertices and triangles appended to the caller's MeshBuilder, so
 * several calls build up one mesh. The curved shapes first lay down a grid of vertices, then join
 * neighbours by index, counting from the vertex total noted on entry; nothing else may add
 * vertices between those two passes. Points and normals go through the Pose as they are emitted,
 * except in AddFacet, which takes points already placed. AddSlab is assembled from AddRing,
 * AddCylinder and AddFacet. Throughout, a triangle a-b-c shows its front on the side that Cross(b
 * - a, c - a) points to.
 */
#include "scenes/art/mesh_shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace starbore::art {
namespace {

using engine::Vec2;
using engine::Vec3;

constexpr float kPi = std::numbers::pi_v<float>;

}  // namespace

// Each face gets four vertices of its own, because a corner shared between faces could carry only
// one normal and the edges would shade as if rounded.
void AddBox(MeshBuilder& mesh, const Pose& pose, Vec3 half, engine::Color color, UvRect front,
            UvRect sides) {
  struct Face {
    Vec3 normal, u, v;  // cross(u, v) == normal, so the corners below wind to the front
  };
  static constexpr Face kFaces[] = {
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
      {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
  };
  // For a unit axis this picks the matching half extent, always positive: with half = (0.6, 0.5,
  // 0.4), the axis (0, 0, -1) gives 0.4. The sign stays in the axis itself, so centre, du and dv
  // still point the right way.
  auto extent = [&](Vec3 axis) {
    return std::fabs(axis.x) * half.x + std::fabs(axis.y) * half.y + std::fabs(axis.z) * half.z;
  };
  for (const Face& face : kFaces) {
    // The test uses the normal before the pose turns it, so a rotated box keeps `front` on its own
    // -z side.
    const UvRect& uv = face.normal.z < 0.0f ? front : sides;
    const Vec3 centre = face.normal * extent(face.normal);
    const Vec3 du = face.u * extent(face.u);
    const Vec3 dv = face.v * extent(face.v);
    const Vec3 n = pose.Direction(face.normal);
    const auto a = mesh.Vertex(pose.Point(centre - du - dv), n, uv.At(0, 0), color);
    const auto b = mesh.Vertex(pose.Point(centre + du - dv), n, uv.At(1, 0), color);
    const auto c = mesh.Vertex(pose.Point(centre + du + dv), n, uv.At(1, 1), color);
    const auto d = mesh.Vertex(pose.Point(centre - du + dv), n, uv.At(0, 1), color);
    mesh.Quad(a, b, c, d);
  }
}

// Both segments and rings must be at least 1, as each is a divisor below.
void AddCylinder(MeshBuilder& mesh, const Pose& pose, const CylinderPatch& patch,
                 engine::Color color) {
  const auto first = static_cast<MeshBuilder::Index>(mesh.vertex_count());
  // One column more than there are segments: over a full turn the last column lies on the first
  // but has u = 1 instead of 0, so the texture does not run backwards across the closing segment.
  const int columns = patch.segments + 1;
  for (int j = 0; j <= patch.rings; ++j) {
    const float t = static_cast<float>(j) / static_cast<float>(patch.rings);
    const float z = patch.z0 + (patch.z1 - patch.z0) * t;
    for (int i = 0; i <= patch.segments; ++i) {
      const float s = static_cast<float>(i) / static_cast<float>(patch.segments);
      const float angle = patch.a0 + (patch.a1 - patch.a0) * s;
      const Vec3 radial{std::cos(angle), std::sin(angle), 0.0f};
      const Vec3 normal = patch.inward ? radial * -1.0f : radial;
      mesh.Vertex(pose.Point({radial.x * patch.radius, radial.y * patch.radius, z}),
                  pose.Direction(normal), patch.uv.At(s, t), color);
    }
  }
  for (int j = 0; j < patch.rings; ++j) {
    for (int i = 0; i < patch.segments; ++i) {
      // Vertices run along the angle first, then up z. With 16 segments there are 17 columns, so j
      // = 1, i = 2 gives a = first + 19, b = first + 20, d = first + 36 and c = first + 37.
      const auto a = static_cast<MeshBuilder::Index>(first + j * columns + i);
      const auto b = static_cast<MeshBuilder::Index>(a + 1);
      const auto d = static_cast<MeshBuilder::Index>(a + columns);
      const auto c = static_cast<MeshBuilder::Index>(d + 1);
      // Going a-b-c-d, along the angle and then along z, fronts outwards. The inward wall reverses
      // the order to agree with its flipped normals.
      if (patch.inward)
        mesh.Quad(a, d, c, b);
      else
        mesh.Quad(a, b, c, d);
    }
  }
}

void AddRing(MeshBuilder& mesh, const Pose& pose, const RingPatch& ring, engine::Color color) {
  const Vec3 normal = pose.Direction({0.0f, 0.0f, ring.faces_back ? 1.0f : -1.0f});
  const auto first = static_cast<MeshBuilder::Index>(mesh.vertex_count());
  for (int i = 0; i <= ring.segments; ++i) {
    const float s = static_cast<float>(i) / static_cast<float>(ring.segments);
    const float angle = ring.a0 + (ring.a1 - ring.a0) * s;
    const float c = std::cos(angle);
    const float n = std::sin(angle);
    // Inner and outer vertices alternate, so step i owns first + 2i and first + 2i + 1. An inner
    // radius of 0 still emits its inner vertices, which keeps this numbering the same for both
    // cases.
    mesh.Vertex(pose.Point({c * ring.r0, n * ring.r0, ring.z}), normal, ring.uv.At(s, 0), color);
    mesh.Vertex(pose.Point({c * ring.r1, n * ring.r1, ring.z}), normal, ring.uv.At(s, 1), color);
  }
  for (int i = 0; i < ring.segments; ++i) {
    const auto a = static_cast<MeshBuilder::Index>(first + 2 * i);  // inner
    const auto d = static_cast<MeshBuilder::Index>(a + 1);          // outer
    const auto b = static_cast<MeshBuilder::Index>(a + 2);
    const auto c = static_cast<MeshBuilder::Index>(a + 3);
    // With no inner radius the inner edge is a point: one triangle, not a quad with a sliver.
    if (ring.faces_back) {
      // When r0 is 0, a and b coincide, so a-b-c is the triangle with no area and the one through
      // d is kept.
      mesh.Triangle(a, d, c);
      if (ring.r0 > 0.0f)
        mesh.Triangle(a, c, b);
    } else {
      if (ring.r0 > 0.0f)
        mesh.Triangle(a, b, c);
      mesh.Triangle(a, c, d);
    }
  }
}

// The pieces share angles and segment count, so their edges meet without gaps, while separate
// vertices keep the rims sharp. The patches are filled by position: reordering the fields of
// RingPatch or CylinderPatch would change what is passed here.
void AddSlab(MeshBuilder& mesh, const Pose& pose, const SlabPatch& slab, engine::Color color) {
  AddRing(mesh, pose,
          {slab.r0, slab.r1, slab.a0, slab.a1, slab.z0, false, slab.segments, slab.front}, color);
  AddRing(mesh, pose,
          {slab.r0, slab.r1, slab.a0, slab.a1, slab.z1, true, slab.segments, slab.sides}, color);
  AddCylinder(mesh, pose,
              {slab.r1, slab.a0, slab.a1, slab.z0, slab.z1, slab.segments, 1, false, slab.sides},
              color);
  if (slab.r0 > 0.0f) {
    AddCylinder(mesh, pose,
                {slab.r0, slab.a0, slab.a1, slab.z0, slab.z1, slab.segments, 1, true, slab.sides},
                color);
  }
  // The small tolerance lets a full turn written as a rounded literal still count as closed;
  // otherwise two walls would be built inside the solid.
  if (slab.a1 - slab.a0 < 2.0f * kPi - 1e-4f) {
    // End walls: at a0 facing back along the turn, at a1 facing on.
    for (bool end : {false, true}) {
      const float a = end ? slab.a1 : slab.a0;
      const Vec3 radial{std::cos(a), std::sin(a), 0.0f};
      // Posed here because AddFacet applies no pose. p0 to p3 go round the wall: inner front,
      // outer front, outer back, inner back.
      const Vec3 p0 = pose.Point({radial.x * slab.r0, radial.y * slab.r0, slab.z0});
      const Vec3 p1 = pose.Point({radial.x * slab.r1, radial.y * slab.r1, slab.z0});
      const Vec3 p2 = pose.Point({radial.x * slab.r1, radial.y * slab.r1, slab.z1});
      const Vec3 p3 = pose.Point({radial.x * slab.r0, radial.y * slab.r0, slab.z1});
      const Vec2 u0 = slab.sides.At(0, 0), u1 = slab.sides.At(1, 0), u2 = slab.sides.At(1, 1),
                 u3 = slab.sides.At(0, 1);
      // The order p0-p1-p2 fronts back along the turn, which suits a0. At a1 the last two corners
      // of each triangle are swapped, with their uvs, to front the other way.
      if (end) {
        AddFacet(mesh, p0, p2, p1, u0, u2, u1, color);
        AddFacet(mesh, p0, p3, p2, u0, u3, u2, color);
      } else {
        AddFacet(mesh, p0, p1, p2, u0, u1, u2, color);
        AddFacet(mesh, p0, p2, p3, u0, u2, u3, color);
      }
    }
  }
}

// Needs at least 2 rings: with a single one, both pole tests below hold and no triangle is
// emitted. Otherwise there are 2 * segments * (rings - 1) triangles, so 48 segments and 24 rings
// give 2208.
void AddSphere(MeshBuilder& mesh, const Pose& pose, float radius, int segments, int rings,
               bool inward, engine::Color color, UvRect uv) {
  const auto first = static_cast<MeshBuilder::Index>(mesh.vertex_count());
  const int columns = segments + 1;
  for (int j = 0; j <= rings; ++j) {
    const float v = static_cast<float>(j) / static_cast<float>(rings);
    // v from 0 to 1 becomes -pi/2 to pi/2, so row 0 is the bottom pole. A pole is emitted once per
    // column, each copy with its own u.
    const float latitude = (v - 0.5f) * kPi;
    for (int i = 0; i <= segments; ++i) {
      const float u = static_cast<float>(i) / static_cast<float>(segments);
      const float longitude = u * 2.0f * kPi;
      const Vec3 out{std::cos(latitude) * std::cos(longitude), std::sin(latitude),
                     std::cos(latitude) * std::sin(longitude)};
      mesh.Vertex(pose.Point(out * radius), pose.Direction(inward ? out * -1.0f : out), uv.At(u, v),
                  color);
    }
  }
  // Corners a, b at latitude j and d, c at j + 1; with this parametrization a-b-c winds inward.
  for (int j = 0; j < rings; ++j) {
    for (int i = 0; i < segments; ++i) {
      const auto a = static_cast<MeshBuilder::Index>(first + j * columns + i);
      const auto b = static_cast<MeshBuilder::Index>(a + 1);
      const auto d = static_cast<MeshBuilder::Index>(a + columns);
      const auto c = static_cast<MeshBuilder::Index>(d + 1);
      // Rows at the poles collapse to a point: skip the triangle that would have no area.
      const bool bottom = j == 0;
      const bool top = j == rings - 1;
      if (inward) {
        if (!bottom)
          mesh.Triangle(a, b, c);
        if (!top)
          mesh.Triangle(a, c, d);
      } else {
        if (!top)
          mesh.Triangle(a, d, c);
        if (!bottom)
          mesh.Triangle(a, c, b);
      }
    }
  }
}

// Rows follow the big circle and columns the tube, both with a duplicate at the end to close the
// uv. A whole number of `repeats` lets a wrapping texture meet itself at the seam.
void AddTorus(MeshBuilder& mesh, const Pose& pose, float major, float minor, int segments,
              int sides, float repeats, engine::Color color) {
  const auto first = static_cast<MeshBuilder::Index>(mesh.vertex_count());
  const int columns = sides + 1;
  for (int i = 0; i <= segments; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(segments);
    const float phi = u * 2.0f * kPi;
    for (int j = 0; j <= sides; ++j) {
      const float v = static_cast<float>(j) / static_cast<float>(sides);
      const float psi = v * 2.0f * kPi;
      const Vec3 normal{std::cos(psi) * std::cos(phi), std::cos(psi) * std::sin(phi),
                        std::sin(psi)};
      // Distance from the z axis: with major 1 and minor 0.25 it is 1.25 at psi = 0, the outer
      // rim, and 0.75 at psi = pi.
      const float ring = major + minor * std::cos(psi);
      mesh.Vertex(pose.Point({ring * std::cos(phi), ring * std::sin(phi), minor * std::sin(psi)}),
                  pose.Direction(normal), {u * repeats, v}, color);
    }
  }
  for (int i = 0; i < segments; ++i) {
    for (int j = 0; j < sides; ++j) {
      const auto a = static_cast<MeshBuilder::Index>(first + i * columns + j);
      const auto b = static_cast<MeshBuilder::Index>(a + columns);
      const auto c = static_cast<MeshBuilder::Index>(b + 1);
      const auto d = static_cast<MeshBuilder::Index>(a + 1);
      mesh.Quad(a, b, c, d);
    }
  }
}

// An empty profile adds nothing; otherwise it needs at least two points, since v divides by rows -
// 1.
void AddLathe(MeshBuilder& mesh, const Pose& pose, const std::vector<Vec2>& profile, int segments,
              engine::Color color, UvRect uv) {
  const auto first = static_cast<MeshBuilder::Index>(mesh.vertex_count());
  const int columns = segments + 1;
  const int rows = static_cast<int>(profile.size());
  for (int j = 0; j < rows; ++j) {
    // The normal is square to the profile, from the neighbours on either side.
    const Vec2 before = profile[static_cast<std::size_t>(std::max(j - 1, 0))];
    const Vec2 after = profile[static_cast<std::size_t>(std::min(j + 1, rows - 1))];
    // In a profile point x is the z position and y the radius. The index clamping makes the end
    // points use their single neighbour.
    const float dz = after.x - before.x, dr = after.y - before.y;
    const float v = static_cast<float>(j) / static_cast<float>(rows - 1);
    for (int i = 0; i <= segments; ++i) {
      const float u = static_cast<float>(i) / static_cast<float>(segments);
      const float angle = u * 2.0f * kPi;
      const Vec3 radial{std::cos(angle), std::sin(angle), 0.0f};
      const Vec2 point = profile[static_cast<std::size_t>(j)];
      // Turning the step (dz, dr) by a right angle gives dz outwards and -dr along z. From (0, 1)
      // to (2, 0), a narrowing cone, that is 2 outwards and 1 towards +z. Rising z keeps dz
      // positive, so the normal points away from the axis.
      mesh.Vertex(pose.Point({radial.x * point.y, radial.y * point.y, point.x}),
                  pose.Direction(radial * dz + Vec3{0.0f, 0.0f, -dr}), uv.At(u, v), color);
    }
  }
  for (int j = 0; j + 1 < rows; ++j) {
    const bool closed_below = profile[static_cast<std::size_t>(j)].y <= 0.0f;
    const bool closed_above = profile[static_cast<std::size_t>(j + 1)].y <= 0.0f;
    for (int i = 0; i < segments; ++i) {
      const auto a = static_cast<MeshBuilder::Index>(first + j * columns + i);
      const auto b = static_cast<MeshBuilder::Index>(a + 1);
      const auto d = static_cast<MeshBuilder::Index>(a + columns);
      const auto c = static_cast<MeshBuilder::Index>(d + 1);
      // A row of radius 0 is a point: below, a and b coincide; above, c and d do. The triangle
      // using that pair is dropped.
      if (!closed_below)
        mesh.Triangle(a, b, c);
      if (!closed_above)
        mesh.Triangle(a, c, d);
    }
  }
}

// The points must not lie on one line, or the cross product is zero and gives no direction.
// Swapping two of them flips both normal and front.
void AddFacet(MeshBuilder& mesh, Vec3 a, Vec3 b, Vec3 c, Vec2 ua, Vec2 ub, Vec2 uc,
              engine::Color color) {
  const Vec3 normal = Cross(b - a, c - a);
  const auto ia = mesh.Vertex(a, normal, ua, color);
  const auto ib = mesh.Vertex(b, normal, ub, color);
  const auto ic = mesh.Vertex(c, normal, uc, color);
  mesh.Triangle(ia, ib, ic);
}

}  // namespace starbore::art
