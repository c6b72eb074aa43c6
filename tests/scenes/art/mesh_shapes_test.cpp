/*
 * Checks the shape functions that add geometry to a MeshBuilder, and the builder's own vertex
 * limit. Solids are built one at a time and judged by their triangles alone: their directed edges
 * must pair up, and their signed volume must be positive. Surfaces meant to be seen from inside
 * are tested triangle by triangle against the direction of the axis or centre.
 */
#include "scenes/art/mesh_shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <tuple>

namespace starbore::art {
namespace {

using engine::Vec3;

constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;

// Each undirected edge of the mesh, with vertices merged by position, and how often a triangle
// runs along it in each direction. A closed, consistently wound surface uses every edge once
// each way.
std::map<std::pair<std::tuple<int, int, int>, std::tuple<int, int, int>>, int> DirectedEdges(
    const engine::Mesh& mesh) {
  // Rounds to steps of 0.0001, so vertices doubled at a hard edge or a seam for their normals or
  // uv count as one point. Without that, each face of a box would look like an open sheet.
  auto key = [](Vec3 p) {
    return std::tuple(static_cast<int>(std::lround(p.x * 1e4f)),
                      static_cast<int>(std::lround(p.y * 1e4f)),
                      static_cast<int>(std::lround(p.z * 1e4f)));
  };
  std::map<std::pair<std::tuple<int, int, int>, std::tuple<int, int, int>>, int> edges;
  for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
    for (int k = 0; k < 3; ++k) {
      const Vec3 a = mesh.vertices[mesh.indices[t + static_cast<std::size_t>(k)]].position;
      // The modulo closes the triangle: its edges run 0 to 1, 1 to 2 and 2 to 0.
      const Vec3 b =
          mesh.vertices[mesh.indices[t + static_cast<std::size_t>((k + 1) % 3)]].position;
      ++edges[{key(a), key(b)}];
    }
  }
  return edges;
}

// The edge check comes first because the volume means something only for a closed surface; for an
// open one it would change with the position of the origin.
void ExpectClosedAndOutward(const engine::Mesh& mesh) {
  const auto edges = DirectedEdges(mesh);
  for (const auto& [edge, count] : edges) {
    ASSERT_EQ(count, 1) << "an edge run twice the same way: faces wound against each other";
    const auto reverse = edges.find({edge.second, edge.first});
    ASSERT_NE(reverse, edges.end()) << "an open edge: the solid has a hole";
  }
  // Outward: the signed volume of a closed surface wound outwards is positive.
  double volume = 0.0;
  for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
    const Vec3 a = mesh.vertices[mesh.indices[t]].position;
    const Vec3 b = mesh.vertices[mesh.indices[t + 1]].position;
    const Vec3 c = mesh.vertices[mesh.indices[t + 2]].position;
    // The signed volume of the tetrahedron between the origin and the triangle: corners at 1 on
    // the x, y and z axes give 1/6. Faces turned towards the origin subtract, so the sum holds for
    // a solid lying away from it too.
    volume += Dot(a, Cross(b, c)) / 6.0;
  }
  EXPECT_GT(volume, 0.0);
}

TEST(MeshShapes, SolidsAreClosedAndWoundOutwards) {
  struct Case {
    const char* name;
    void (*add)(MeshBuilder&);
  };
  const Case cases[] = {
      {"box",
       [](MeshBuilder& m) {
         // The turn and shift also show that a pose leaves the winding intact.
         AddBox(m, Pose{engine::Quat::AxisAngle({0, 0, 1}, 30.0f), {1, 2, 3}}, {0.5f, 1.0f, 2.0f},
                {}, {}, {});
       }},
      {"slab sector",
       [](MeshBuilder& m) {
         AddSlab(m, Pose{}, {0.5f, 1.0f, 0.3f, 1.9f, -0.1f, 0.2f, 7, {}, {}}, {});
       }},
      {"slab disc",
       [](MeshBuilder& m) {
         AddSlab(m, Pose{}, {0.0f, 1.0f, 0.0f, kTurn, -0.1f, 0.1f, 12, {}, {}}, {});
       }},
      {"slab ring",
       [](MeshBuilder& m) {
         AddSlab(m, Pose{}, {0.8f, 1.0f, 0.0f, kTurn, -0.1f, 0.1f, 12, {}, {}}, {});
       }},
      {"sphere", [](MeshBuilder& m) { AddSphere(m, Pose{}, 2.0f, 12, 6, false, {}); }},
      {"torus", [](MeshBuilder& m) { AddTorus(m, Pose{}, 2.0f, 0.3f, 16, 8, 1.0f, {}); }},
      {"lathe",
       [](MeshBuilder& m) {
         AddLathe(m, Pose{engine::Quat::AxisAngle({0, 1, 0}, 90.0f), {}},
                  {{-1.0f, 0.0f}, {-0.9f, 0.4f}, {0.9f, 0.4f}, {1.0f, 0.0f}}, 10, {});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeshBuilder builder;
    c.add(builder);
    ExpectClosedAndOutward(*builder.Build(c.name));
  }
}

TEST(MeshShapes, InwardSurfacesFaceTheAxis) {
  MeshBuilder builder;
  AddCylinder(builder, Pose{}, {2.0f, 0.0f, kTurn, 0.0f, 3.0f, 16, 3, true, {}}, {});
  AddSphere(builder, Pose{}, 5.0f, 12, 6, true, {});
  const auto mesh = builder.Build("inside");
  for (std::size_t t = 0; t < mesh->indices.size(); t += 3) {
    const Vec3 a = mesh->vertices[mesh->indices[t]].position;
    const Vec3 b = mesh->vertices[mesh->indices[t + 1]].position;
    const Vec3 c = mesh->vertices[mesh->indices[t + 2]].position;
    const Vec3 centre = (a + b + c) * (1.0f / 3.0f);
    // The cylinder was added first, and its 16 by 3 cells of two triangles fill the first 288
    // indices. Later ones belong to the sphere, whose inside faces its centre at the origin.
    // Changing the cylinder's divisions or the order of the calls means changing this bound.
    const Vec3 towards_axis = t < 16 * 3 * 6 ? Vec3{-centre.x, -centre.y, 0.0f} : centre * -1.0f;
    ASSERT_GT(Dot(Cross(b - a, c - a), towards_axis), 0.0f) << "triangle " << t / 3;
  }
}

TEST(MeshShapes, BuilderRefusesMoreVerticesThanIndicesReach) {
  MeshBuilder builder;
  // Fills each index from 0 to 65535, so the next vertex has none left. The refused call must also
  // leave the count as it was.
  for (int i = 0; i < 65536; ++i)
    builder.Vertex({}, {0, 1, 0}, {});
  EXPECT_THROW(builder.Vertex({}, {0, 1, 0}, {}), std::length_error);
  EXPECT_EQ(builder.vertex_count(), 65536u);
}

}  // namespace
}  // namespace starbore::art
