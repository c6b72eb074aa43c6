/*
 * Builds each mesh by appending grey-shaded panels or sphere bands to a new Mesh, which is handed
 * back as a shared_ptr. The public builders begin with Named and then call helpers that add to the
 * end of the vertex and index lists, so parts can be stacked in one mesh. Flat parts give every
 * panel its own vertices and a single normal, which keeps edges hard, while Sphere shares vertices
 * between faces to look smooth. The order in which a panel's corners are listed decides which way
 * it faces.
 */
#include "scenes/placeholder_art.h"

#include <cmath>
#include <cstdint>

namespace starbore::placeholder {
namespace {

using engine::Color;
using engine::Mesh;
using engine::Vec3;

constexpr float kTurn = 6.2831853f;

// A zero-length vector, as from a panel with two equal corners, becomes +z instead of dividing by
// zero.
Vec3 Normalized(Vec3 v) {
  const float length = v.Length();
  return length > 0 ? v * (1 / length) : Vec3{0, 0, 1};
}

std::shared_ptr<Mesh> Named(const char* name) {
  auto mesh = std::make_shared<Mesh>();
  mesh->mesh_name = name;
  return mesh;
}

// One flat panel (a, b, c, d around it); its normal faces `cross(b - a, d - a)`.
void Quad(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color) {
  // One normal serves all four corners, so they must lie in a plane. With b - a along +y and d - a
  // along +x it points to -z; listing the corners the other way round gives +z.
  const Vec3 normal = Normalized(Cross(b - a, d - a));
  // Indices are offset by the vertices already present: the first panel uses 0, 1, 2, 0, 2, 3 and
  // the second 4, 5, 6, 4, 6, 7. They are 16 bits wide, so past 65536 vertices the casts would
  // wrap and join the wrong corners.
  const auto base = static_cast<std::uint16_t>(mesh.vertices.size());
  mesh.vertices.push_back({a, normal, {0, 0}, color});
  mesh.vertices.push_back({b, normal, {1, 0}, color});
  mesh.vertices.push_back({c, normal, {1, 1}, color});
  mesh.vertices.push_back({d, normal, {0, 1}, color});
  for (int i : {0, 1, 2, 0, 2, 3})
    mesh.indices.push_back(static_cast<std::uint16_t>(base + i));
}

void Triangle(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Color color) {
  const Vec3 normal = Normalized(Cross(b - a, c - a));
  const auto base = static_cast<std::uint16_t>(mesh.vertices.size());
  mesh.vertices.push_back({a, normal, {0, 0}, color});
  mesh.vertices.push_back({b, normal, {1, 0}, color});
  mesh.vertices.push_back({c, normal, {0, 1}, color});
  for (int i : {0, 1, 2})
    mesh.indices.push_back(static_cast<std::uint16_t>(base + i));
}

// Levels above 1 are not clamped here; the builders use them for highlights, such as 1.25 on the
// tube's rib.
Color Shade(float level) {
  return {level, level, level, 1};
}

// A box between `min` and `max`, the top face a little lighter than the sides.
void Box(Mesh& mesh, Vec3 min, Vec3 max, Color color) {
  // Corners 0 to 3 lie at min.z and 4 to 7 repeat them at max.z. The panels below list them so
  // that normals point out of the box, which needs min below max on each axis.
  const Vec3 p[8] = {{min.x, min.y, min.z}, {max.x, min.y, min.z}, {max.x, max.y, min.z},
                     {min.x, max.y, min.z}, {min.x, min.y, max.z}, {max.x, min.y, max.z},
                     {max.x, max.y, max.z}, {min.x, max.y, max.z}};
  const Color side{color.r * 0.85f, color.g * 0.85f, color.b * 0.85f, color.a};
  Quad(mesh, p[0], p[3], p[2], p[1], side);   // near
  Quad(mesh, p[4], p[5], p[6], p[7], side);   // far
  Quad(mesh, p[0], p[4], p[7], p[3], side);   // left
  Quad(mesh, p[1], p[2], p[6], p[5], side);   // right
  Quad(mesh, p[3], p[7], p[6], p[2], color);  // top
  Quad(mesh, p[0], p[1], p[5], p[4], side);   // bottom
}

// A frustum on the wall: a base of `base` x `depth`, narrowing to `top` at `height`.
void Frustum(Mesh& mesh, float floor, float base, float top, float height, float depth,
             Color color) {
  const float b = base * 0.5f, t = top * 0.5f, d = depth * 0.5f, td = d * 0.6f;
  const Vec3 lo[4] = {{-b, floor, -d}, {b, floor, -d}, {b, floor, d}, {-b, floor, d}};
  const Vec3 hi[4] = {{-t, floor + height, -td},
                      {t, floor + height, -td},
                      {t, floor + height, td},
                      {-t, floor + height, td}};
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    const float level = 0.75f + 0.08f * static_cast<float>(i);
    Quad(mesh, lo[i], lo[j], hi[j], hi[i],
         {color.r * level, color.g * level, color.b * level, color.a});
  }
  Quad(mesh, hi[0], hi[1], hi[2], hi[3], color);
}

// A sphere of bands: `rings` from pole to pole, `around` segments, smooth normals.
void Sphere(Mesh& mesh, Vec3 centre, Vec3 radii, int rings, int around,
            Color (*colour)(int ring, int segment)) {
  const auto base = static_cast<std::uint16_t>(mesh.vertices.size());
  for (int r = 0; r <= rings; ++r) {
    const float theta = 3.14159265f * static_cast<float>(r) / static_cast<float>(rings);
    // One column more than `around`: the last repeats the first one's positions with u = 1 instead
    // of 0, so texture coordinates do not jump back at the seam. Ball's 16 by 24 sphere has 17 *
    // 25 = 425 vertices.
    for (int a = 0; a <= around; ++a) {
      const float phi = kTurn * static_cast<float>(a) / static_cast<float>(around);
      const Vec3 d{std::sin(theta) * std::cos(phi), std::cos(theta),
                   std::sin(theta) * std::sin(phi)};
      // Dividing by the radii gives the true normal of a stretched sphere; d alone is right only
      // when all three radii are equal. No radius may be zero.
      mesh.vertices.push_back({centre + d * radii,
                               Normalized(d * Vec3{1 / radii.x, 1 / radii.y, 1 / radii.z}),
                               {static_cast<float>(a) / around, static_cast<float>(r) / rings},
                               colour(r, a)});
    }
  }
  for (int r = 0; r < rings; ++r) {
    for (int a = 0; a < around; ++a) {
      // i1 is the vertex directly below i0, one row of around + 1 vertices later. With around = 16
      // in an empty mesh, row 1 column 0 gives i0 = 17 and i1 = 34.
      const int i0 = base + r * (around + 1) + a, i1 = i0 + around + 1;
      for (int i : {i0, i1, i1 + 1, i0, i1 + 1, i0 + 1})
        mesh.indices.push_back(static_cast<std::uint16_t>(i));
    }
  }
}

// The ring between two radii at depth z, in `segments` panels facing -z.
void Ring(Mesh& mesh, float inner, float outer, float z, int segments, Color color) {
  for (int s = 0; s < segments; ++s) {
    const float a0 = kTurn * static_cast<float>(s) / segments;
    const float a1 = kTurn * static_cast<float>(s + 1) / segments;
    const Vec3 d0{std::cos(a0), std::sin(a0), 0}, d1{std::cos(a1), std::sin(a1), 0};
    const Vec3 at{0, 0, z};
    Quad(mesh, at + d0 * inner, at + d1 * inner, at + d1 * outer, at + d0 * outer, color);
  }
}

}  // namespace

// Wall and rib panels are listed along +z first and then round the tube, which turns their normals
// towards the axis. The length must exceed 0.5, or the first half would end before the rib does
// and its panels would turn over.
std::shared_ptr<Mesh> TubeSegment(const char* name, float radius, float length) {
  auto mesh = Named(name);
  constexpr int kPanels = 24;
  constexpr float kRib = 0.22f;
  const float wall = radius + 0.02f;
  for (int p = 0; p < kPanels; ++p) {
    const float a0 = kTurn * static_cast<float>(p) / kPanels;
    const float a1 = kTurn * static_cast<float>(p + 1) / kPanels;
    const Vec3 d0{std::cos(a0), std::sin(a0), 0}, d1{std::cos(a1), std::sin(a1), 0};
    // Alternate panels a shade apart, with a seam line between, read as a built tube.
    const Color panel = Shade(p % 2 == 0 ? 0.92f : 0.78f);
    const float split = length * 0.5f;
    for (int half = 0; half < 2; ++half) {
      // For length 8 the halves run from 0.22 to 3.97 and from 4.03 to 8. The seam below fills the
      // gap, and the rib covers the wall before 0.22.
      const float z0 = half == 0 ? kRib : split + 0.03f;
      const float z1 = half == 0 ? split - 0.03f : length;
      Quad(*mesh, d0 * wall + Vec3{0, 0, z0}, d0 * wall + Vec3{0, 0, z1},
           d1 * wall + Vec3{0, 0, z1}, d1 * wall + Vec3{0, 0, z0}, panel);
    }
    Quad(*mesh, d0 * wall + Vec3{0, 0, split - 0.03f}, d0 * wall + Vec3{0, 0, split + 0.03f},
         d1 * wall + Vec3{0, 0, split + 0.03f}, d1 * wall + Vec3{0, 0, split - 0.03f},
         Shade(0.45f));
    // The rib: a raised band, brighter, at the segment's near end.
    const float rib = radius - 0.08f;
    const Color light = Shade(1.25f);
    Quad(*mesh, d0 * rib, d0 * rib + Vec3{0, 0, kRib}, d1 * rib + Vec3{0, 0, kRib}, d1 * rib,
         light);
    Quad(*mesh, d0 * wall, d0 * rib, d1 * rib, d1 * wall, Shade(1.05f));
    Quad(*mesh, d0 * rib + Vec3{0, 0, kRib}, d0 * wall + Vec3{0, 0, kRib},
         d1 * wall + Vec3{0, 0, kRib}, d1 * rib + Vec3{0, 0, kRib}, Shade(0.7f));
  }
  return mesh;
}

std::shared_ptr<Mesh> Obstacle(const char* name, int kind, float radius) {
  auto mesh = Named(name);
  // With radius 2.2 the base is at y = -2.18. At x = 0.65 the round wall is only about 2.1 below
  // the axis, so a block's outer edges sink into it and leave no gap.
  const float floor = -radius + 0.02f;
  const Color white = Shade(1);
  // Kinds wrap, so 3 draws the same as 0. The default takes 2 and also negative remainders, such
  // as -1 % 3 = -1.
  switch (kind % 3) {
    case 0:
      Box(*mesh, {-0.65f, floor, -0.3f}, {0.65f, floor + 1.1f, 0.3f}, white);
      Box(*mesh, {-0.5f, floor + 1.1f, -0.22f}, {0.5f, floor + 1.18f, 0.22f}, Shade(1.2f));
      break;
    case 1:
      Frustum(*mesh, floor, 1.3f, 0.45f, 1.15f, 0.6f, white);
      break;
    default:
      Box(*mesh, {-0.65f, floor, -0.3f}, {-0.1f, floor + 1.1f, 0.3f}, white);
      Box(*mesh, {0.1f, floor, -0.3f}, {0.65f, floor + 0.8f, 0.3f}, white);
      Box(*mesh, {-0.1f, floor, -0.25f}, {0.1f, floor + 0.5f, 0.25f}, Shade(0.6f));
      break;
  }
  return mesh;
}

std::shared_ptr<Mesh> Bar(const char* name, float radius) {
  auto mesh = Named(name);
  Box(*mesh, {-radius, -0.275f, -0.225f}, {radius, 0.275f, 0.225f}, Shade(1));
  Box(*mesh, {-0.35f, -0.34f, -0.27f}, {0.35f, 0.34f, 0.27f}, Shade(0.55f));
  return mesh;
}

std::shared_ptr<Mesh> WallFrame(const char* name, float radius) {
  auto mesh = Named(name);
  // The rim lies 0.02 behind the front of the cross bars at z = -0.2, so the two do not compete
  // for the same depth where they overlap.
  Ring(*mesh, radius - 0.18f, radius + 0.02f, -0.18f, 32, Shade(1));
  Box(*mesh, {-radius, -0.07f, -0.2f}, {radius, 0.07f, 0.0f}, Shade(0.85f));
  Box(*mesh, {-0.07f, -radius, -0.2f}, {0.07f, radius, 0.0f}, Shade(0.85f));
  return mesh;
}

std::shared_ptr<Mesh> WallDoor(const char* name, float radius) {
  auto mesh = Named(name);
  constexpr int kSteps = 8;
  const float h = radius * 0.5f;
  // The tube's axis as seen from the door's own origin in the middle of the quarter. For radius
  // 2.2 it is (-1.1, -1.1), and the arc runs from (1.0, -1.1) to (-1.1, 1.0).
  const Vec3 centre{-h, -h, 0};
  for (int s = 0; s < kSteps; ++s) {
    const float a0 = 0.25f * kTurn * static_cast<float>(s) / kSteps;
    const float a1 = 0.25f * kTurn * static_cast<float>(s + 1) / kSteps;
    const Vec3 p0 = centre + Vec3{std::cos(a0), std::sin(a0), 0} * (radius - 0.1f);
    const Vec3 p1 = centre + Vec3{std::cos(a1), std::sin(a1), 0} * (radius - 0.1f);
    // The tip moves in by 0.07, the half width of WallFrame's bars, and p1 comes before p0 so that
    // the panel faces -z.
    Triangle(*mesh, centre + Vec3{0.07f, 0.07f, 0}, p1, p0, Shade(s % 2 == 0 ? 1.0f : 0.9f));
  }
  return mesh;
}

std::shared_ptr<Mesh> Capsule(const char* name) {
  auto mesh = Named(name);
  // The poles are on y, so the bright rows 4 and 5 run along the long x side, row 5 being the
  // equator. Sphere takes a plain function pointer, so the lambda cannot capture anything.
  Sphere(*mesh, {0, 0, 0}, {0.5f, 0.28f, 0.28f}, 10, 16,
         [](int ring, int) { return ring == 4 || ring == 5 ? Shade(1.3f) : Shade(0.9f); });
  return mesh;
}

std::shared_ptr<Mesh> Diamond(const char* name) {
  auto mesh = Named(name);
  constexpr int kSides = 6;
  const Vec3 top{0, 0.42f, 0}, bottom{0, -0.42f, 0};
  for (int s = 0; s < kSides; ++s) {
    const float a0 = kTurn * static_cast<float>(s) / kSides;
    const float a1 = kTurn * static_cast<float>(s + 1) / kSides;
    const Vec3 p0{0.3f * std::cos(a0), 0.08f, 0.3f * std::sin(a0)};
    const Vec3 p1{0.3f * std::cos(a1), 0.08f, 0.3f * std::sin(a1)};
    const float level = s % 2 == 0 ? 1.1f : 0.85f;
    // p0 and p1 swap places between the two calls so that upper and lower faces both point
    // outwards.
    Triangle(*mesh, top, p1, p0, Shade(level + 0.15f));
    Triangle(*mesh, bottom, p0, p1, Shade(level * 0.8f));
  }
  return mesh;
}

std::shared_ptr<Mesh> Gate(const char* name, float radius) {
  auto mesh = Named(name);
  Ring(*mesh, radius - 0.34f, radius - 0.02f, 0, 40, Shade(1));
  Ring(*mesh, radius - 0.42f, radius - 0.34f, 0, 40, Shade(0.5f));
  return mesh;
}

std::shared_ptr<Mesh> Burst(const char* name) {
  auto mesh = Named(name);
  constexpr int kRays = 8;
  for (int s = 0; s < kRays; ++s) {
    const float a = kTurn * static_cast<float>(s) / kRays;
    const Vec3 tip{0.8f * std::cos(a), 0.8f * std::sin(a), 0};
    const Vec3 side{-0.12f * std::sin(a), 0.12f * std::cos(a), 0};
    Triangle(*mesh, side, tip, side * -1.0f, Shade(1));
  }
  return mesh;
}

std::shared_ptr<Mesh> Ball(const char* name, float radius) {
  auto mesh = Named(name);
  // Bands a player can see roll; a white equator.
  Sphere(*mesh, {0, 0, 0}, {radius, radius, radius}, 16, 24, [](int ring, int segment) {
    if (ring == 7 || ring == 8)
      return Shade(1.35f);
    // Stripes three segments wide. The repeated column 24 gives 24 / 3 = 8, even like column 0, so
    // the colours meet at the seam.
    return (segment / 3) % 2 == 0 ? Shade(1) : Shade(0.62f);
  });
  return mesh;
}

}  // namespace starbore::placeholder
