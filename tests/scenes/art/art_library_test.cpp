/*
 * Checks the art library that MakeArt builds, at the high and the low detail level, for its names,
 * geometry, texture contents, fit to the tube, repeatability and hand-over to the engine's assets.
 * One library of each level is built before the first test and shared by the suite, so the tests
 * read them through const references and must not depend on each other's order. Small helpers
 * reduce a mesh to its bounds, an image to its brightness or a list to its names. ExpectSameArt
 * compares two whole libraries piece by piece, which ties the stepped and shared builds to a plain
 * MakeArt.
 */
#include "scenes/art/art_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "scenes/art/backdrop_art.h"

namespace starbore::art {
namespace {

// The measures the run scene is made to (resources/scenes/game.json).
constexpr TrackShape kShape{2.2f, 3.0f, 0.85f};

using engine::Vec3;

// Both detail levels, made once for the whole suite.
class ArtLibraryTest : public ::testing::Test {
 protected:
  // GoogleTest makes a new fixture object for each test, so the libraries are static and built
  // here, once before the first test. MakeArt's first argument is true for the low detail level.
  static void SetUpTestSuite() {
    high_ = new ArtLibrary(MakeArt(false, kShape));
    low_ = new ArtLibrary(MakeArt(true, kShape));
  }
  static void TearDownTestSuite() {
    delete high_;
    delete low_;
  }
  static const ArtLibrary& High() { return *high_; }
  static const ArtLibrary& Low() { return *low_; }

  static const engine::Mesh& Mesh(const ArtLibrary& art, const char* name) {
    const engine::Mesh* mesh = art.FindMesh(name);
    EXPECT_NE(mesh, nullptr) << name;
    return *mesh;
  }

 private:
  static inline ArtLibrary* high_ = nullptr;
  static inline ArtLibrary* low_ = nullptr;
};

// The complete list of mesh names. EveryPieceIsThereByName compares it for equality, so a mesh
// added to or dropped from the library needs the same change here.
const std::set<std::string> kMeshes = {
    "TubeSegment", "Obstacle",       "RotatingBar",     "BarrierFrame",
    "BarrierDoor", "CheckpointGate", "CheckpointBurst", "TimeCapsule",
    "Diamond",     "Ball",           "BallRing",        "Sky",
    "StarField",   "SpeedTrail"};

// Takes a list of pointers to anything with a name(). Repeated names collapse in the set, which is
// why callers also compare its size with the list's.
std::set<std::string> Names(const auto& list) {
  std::set<std::string> names;
  for (const auto& item : list)
    names.insert(item->name());
  return names;
}

// The largest distance of any vertex from the z axis, and the extent along each axis.
struct Bounds {
  // The limits start inside out, so the first vertex replaces both. A mesh without vertices would
  // keep min above max and a radius of 0.
  Vec3 min{1e9f, 1e9f, 1e9f}, max{-1e9f, -1e9f, -1e9f};
  float radius = 0.0f;
};
Bounds BoundsOf(const engine::Mesh& mesh) {
  Bounds b;
  for (const auto& v : mesh.vertices) {
    const Vec3 p = v.position;
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y), std::min(b.min.z, p.z)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y), std::max(b.max.z, p.z)};
    // Only x and y count here: a vertex at (3, 4, 10) has a radius of 5, however far along the
    // tube it lies.
    b.radius = std::max(b.radius, std::hypot(p.x, p.y));
  }
  return b;
}

// Mixes each byte in by xor and then multiplies, wrapping modulo 2^64, so the order of the bytes
// matters as well as their values. It serves only to tell images apart within a test; no hash
// value is stored.
std::uint64_t Fnv1a(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t h = 1469598103934665603ull;
  for (std::uint8_t b : bytes)
    h = (h ^ b) * 1099511628211ull;
  return h;
}

// One value per pixel, from 0 for black to 1 for white, because the three weights add up to 1;
// pure red gives 0.2126. The stored bytes are weighted as they are, and alpha is left out. The
// step of four needs whole RGBA pixels, which TexturesHoldTheirPixels checks.
std::vector<float> Luminance(const engine::TextureImage& image) {
  std::vector<float> out;
  for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
    out.push_back(
        (0.2126f * image.rgba[i] + 0.7152f * image.rgba[i + 1] + 0.0722f * image.rgba[i + 2]) /
        255.0f);
  }
  return out;
}

TEST_F(ArtLibraryTest, EveryPieceIsThereByName) {
  for (const ArtLibrary* art : {&High(), &Low()}) {
    // Equal sets alone would still hold if a name were listed twice, since a set drops the repeat;
    // the size check that follows catches that.
    EXPECT_EQ(Names(art->meshes), kMeshes);
    EXPECT_EQ(art->meshes.size(), kMeshes.size()) << "a mesh name used twice";
    EXPECT_EQ(Names(art->textures).size(), art->textures.size()) << "a texture name used twice";
    std::set<std::string> materials;
    for (const MaterialDesc& m : art->materials) {
      EXPECT_TRUE(materials.insert(m.name).second) << m.name;
      // An empty texture name means that the material uses none. Any other name must lead to a
      // texture of the same library.
      if (!m.texture.empty()) {
        EXPECT_NE(art->FindTexture(m.texture), nullptr) << m.name << " wants " << m.texture;
      }
      EXPECT_TRUE(m.shader == "lit" || m.shader == "unlit" || m.shader == "transparent" ||
                  m.shader == "additive")
          << m.shader;
    }
    for (int i = 0; i < kTubeStyles; ++i)
      EXPECT_TRUE(materials.contains("Tube" + std::to_string(i)));
    for (int i = 0; i < kBalls; ++i)
      EXPECT_TRUE(materials.contains("Ball" + std::to_string(i)));
    for (const char* name : {"Obstacle", "RotatingBar", "BarrierFrame", "BarrierDoor",
                             "CheckpointGate", "CheckpointBurst", "TimeCapsule", "Diamond",
                             "BallRing", "SpeedTrail", "Sky", "StarField"}) {
      EXPECT_TRUE(materials.contains(name)) << name;
    }
    // An unknown name has to give null, not some fallback mesh.
    EXPECT_EQ(art->FindMesh("Teapot"), nullptr);
  }
}

TEST_F(ArtLibraryTest, MeshesAreWellFormed) {
  for (const ArtLibrary* art : {&High(), &Low()}) {
    std::vector<const engine::Mesh*> meshes;
    for (const auto& mesh : art->meshes) {
      meshes.push_back(mesh.get());
      // Far versions are reached through their near mesh, so they are added here to be held to the
      // same rules.
      if (mesh->far)
        meshes.push_back(mesh->far.get());
    }
    for (const engine::Mesh* mesh : meshes) {
      SCOPED_TRACE(mesh->name());
      ASSERT_FALSE(mesh->indices.empty());
      ASSERT_EQ(mesh->indices.size() % 3, 0u);
      // Indices are 16 bits wide and reach 65535 at most, so a larger mesh could not address its
      // last vertices.
      ASSERT_LT(mesh->vertices.size(), 65536u);
      for (std::uint16_t index : mesh->indices)
        ASSERT_LT(index, mesh->vertices.size());
      for (const auto& v : mesh->vertices) {
        ASSERT_NEAR(v.normal.Length(), 1.0f, 1e-4f);
        ASSERT_TRUE(std::isfinite(v.uv.x) && std::isfinite(v.uv.y));
        for (float c : {v.color.r, v.color.g, v.color.b, v.color.a})
          ASSERT_TRUE(c >= 0.0f && c <= 1.0f);
      }
      // Every triangle has an area, and faces the way its vertex normals say.
      for (std::size_t t = 0; t < mesh->indices.size(); t += 3) {
        const auto& a = mesh->vertices[mesh->indices[t]];
        const auto& b = mesh->vertices[mesh->indices[t + 1]];
        const auto& c = mesh->vertices[mesh->indices[t + 2]];
        // The cross product of two edges is twice the triangle's area long and points to the side
        // from which the corners run counter-clockwise. For (0,0,0), (1,0,0), (0,1,0) it is
        // (0,0,1).
        const Vec3 face = Cross(b.position - a.position, c.position - a.position);
        ASSERT_GT(face.Length(), 1e-9f) << "triangle " << t / 3 << " has no area";
        // Only the sign matters, so the three normals are summed without averaging. Swapping two
        // corners flips the face vector and turns the result negative.
        ASSERT_GT(Dot(face, a.normal + b.normal + c.normal), 0.0f)
            << "triangle " << t / 3 << " is wound against its normals";
      }
    }
  }
}

TEST_F(ArtLibraryTest, LowDetailHasFewerTrianglesAndSmallerTextures) {
  // Pieces are paired by name, so the two levels need not list them in the same order. Each mesh
  // must shrink, even a simple one: a shape built alike at both levels fails here.
  for (const auto& high : High().meshes) {
    SCOPED_TRACE(high->name());
    EXPECT_LT(Mesh(Low(), high->name().c_str()).indices.size(), high->indices.size());
  }
  for (const auto& high : High().textures) {
    const engine::TextureImage* low = Low().FindTexture(high->name());
    ASSERT_NE(low, nullptr) << high->name();
    EXPECT_LT(low->width * low->height, high->width * high->height) << high->name();
  }
}

TEST_F(ArtLibraryTest, TexturesHoldTheirPixels) {
  for (const ArtLibrary* art : {&High(), &Low()}) {
    for (const auto& texture : art->textures) {
      SCOPED_TRACE(texture->name());
      EXPECT_GT(texture->width, 0);
      EXPECT_GT(texture->height, 0);
      // Four bytes to a pixel, so a 2 by 2 image must hold exactly 16.
      EXPECT_EQ(texture->rgba.size(),
                static_cast<std::size_t>(texture->width * texture->height * 4));
    }
  }
}

TEST_F(ArtLibraryTest, PiecesFitTheTube) {
  for (const ArtLibrary* art : {&High(), &Low()}) {
    // The segment must start at z = 0 and end one segment length on, so that copies placed at
    // multiples of that length meet end to end.
    const Bounds tube = BoundsOf(Mesh(*art, "TubeSegment"));
    EXPECT_NEAR(tube.radius, kShape.tube_radius, 1e-3f);
    EXPECT_NEAR(tube.min.z, 0.0f, 1e-5f);
    EXPECT_NEAR(tube.max.z, kShape.segment_length, 1e-5f);
    // The sum below is the part of the normal that points away from the axis, scaled by the
    // radius. At (2, 0) a normal of (-1, 0) gives -2 and passes, while (1, 0) gives 2 and fails; a
    // normal along z gives 0.
    for (const auto& v : Mesh(*art, "TubeSegment").vertices) {
      // Inside faces: the wall's normals point towards the axis, or along it on the rib's sides.
      EXPECT_LE(v.normal.x * v.position.x + v.normal.y * v.position.y, 1e-4f);
    }

    // The block stands on the bottom: its foot below the wall, its top well short of the axis.
    const Bounds block = BoundsOf(Mesh(*art, "Obstacle"));
    EXPECT_LT(block.min.y, -kShape.tube_radius);
    EXPECT_LT(block.max.y, -0.8f);
    EXPECT_LT(std::max(-block.min.x, block.max.x), 1.0f);

    // The bar reaches nearly across the tube without touching the wall.
    const Bounds bar = BoundsOf(Mesh(*art, "RotatingBar"));
    // Together with the next check this puts the bar's tip in a narrow band: for a tube radius of
    // 2.2, beyond 1.9 but short of 2.2.
    EXPECT_GT(bar.max.x, kShape.tube_radius - 0.3f);
    EXPECT_LT(bar.radius, kShape.tube_radius);
    // Both arms are equally long, so the bar sweeps the same circle at either end as it turns.
    EXPECT_NEAR(bar.min.x, -bar.max.x, 1e-4f);

    // Unlike the bar, these pieces may touch the wall, hence the small tolerance on top of the
    // radius.
    for (const char* name : {"BarrierFrame", "BarrierDoor", "CheckpointGate", "CheckpointBurst"})
      EXPECT_LE(BoundsOf(Mesh(*art, name)).radius, kShape.tube_radius + 1e-4f) << name;
    // What crosses the tube leaves its core open: the camera rides there.
    for (const char* name : {"RotatingBar", "BarrierFrame", "BarrierDoor", "CheckpointGate"}) {
      for (const auto& v : Mesh(*art, name).vertices)
        ASSERT_GE(std::hypot(v.position.x, v.position.y), kShape.clear_core_radius - 1e-4f) << name;
    }

    // The door fills the slot at the bottom and only that slot.
    const engine::Mesh& door = Mesh(*art, "BarrierDoor");
    // Half the angle of one slot. With three doors a slot takes 120 degrees, so the door may
    // spread 60 to either side of straight down.
    const float half_slot = std::numbers::pi_v<float> / kBarrierDoors;
    for (const auto& v : door.vertices) {
      // atan2 gives -90 degrees straight down, so adding a quarter turn below measures from the
      // slot's middle. Its jump from 180 to -180 degrees lies on the left, and a slot 60 degrees
      // to each side ends at -150, before the jump.
      const float angle = std::atan2(v.position.y, v.position.x);
      EXPECT_LT(std::fabs(angle + std::numbers::pi_v<float> / 2.0f), half_slot);
    }
    // The angle check alone would pass a tiny door, so its outer edge must also come near the
    // wall.
    EXPECT_GT(BoundsOf(door).radius, kShape.tube_radius - 0.4f);

    // The sky sits inside the cameras' far plane; the star field inside the sky.
    EXPECT_LT(BoundsOf(Mesh(*art, "Sky")).max.y, 500.0f);
    // The height of the sky's top stands in for its radius, and each star vertex must lie closer
    // to the origin than that.
    for (const auto& v : Mesh(*art, "StarField").vertices)
      EXPECT_LT(v.position.Length(), BoundsOf(Mesh(*art, "Sky")).max.y);

    // Pickups and balls are small enough to roll through the tube.
    for (const char* name : {"TimeCapsule", "Diamond", "Ball"}) {
      const Bounds b = BoundsOf(Mesh(*art, name));
      EXPECT_LT(b.max.x - b.min.x, 1.2f) << name;
      EXPECT_LT(b.max.y - b.min.y, 1.2f) << name;
    }
    EXPECT_GT(BoundsOf(Mesh(*art, "BallRing")).max.x, BoundsOf(Mesh(*art, "Ball")).max.x);
  }
}

TEST_F(ArtLibraryTest, TheFarTubeIsCoarserAndMeetsItsNeighboursWithoutCracks) {
  // Positions on the rings at either end of a segment, where it meets the next one.
  const auto ends = [](const engine::Mesh& mesh) {
    std::set<std::tuple<long, long, long>> found;
    for (const auto& v : mesh.vertices) {
      if (std::fabs(v.position.z) < 1e-5f ||
          std::fabs(v.position.z - kShape.segment_length) < 1e-5f)
        found.emplace(std::lround(v.position.x * 1e4f), std::lround(v.position.y * 1e4f),
                      std::lround(v.position.z * 1e4f));
    }
    return found;
  };
  for (const ArtLibrary* art : {&High(), &Low()}) {
    const engine::Mesh& near = Mesh(*art, "TubeSegment");
    ASSERT_NE(near.far, nullptr);
    const engine::Mesh& far = *near.far;
    EXPECT_GT(near.far_from, 0.0f);
    EXPECT_LT(far.indices.size(), near.indices.size());
    const Bounds a = BoundsOf(near), b = BoundsOf(far);
    EXPECT_NEAR(a.radius, b.radius, 1e-5f);
    EXPECT_NEAR(a.min.z, b.min.z, 1e-5f);
    EXPECT_NEAR(a.max.z, b.max.z, 1e-5f);
    // The far mesh may save triangles only between its ends. If it dropped a point from an end
    // ring, its one straight edge would cut the corner that a near neighbour's two edges follow,
    // leaving a gap where the levels meet.
    EXPECT_EQ(ends(far), ends(near));
  }
}

TEST_F(ArtLibraryTest, EightBallsLookPlainlyDifferent) {
  for (const ArtLibrary* art : {&High(), &Low()}) {
    std::vector<const engine::TextureImage*> skins;
    std::set<std::uint64_t> hashes;
    for (int i = 0; i < kBalls; ++i) {
      const std::string name = "Ball" + std::to_string(i);
      skins.push_back(art->FindTexture(name));
      ASSERT_NE(skins.back(), nullptr);
      EXPECT_EQ(art->FindMaterial(name)->texture, name);
      hashes.insert(Fnv1a(skins.back()->rgba));
    }
    // The set reaches full size only when no two skins have identical bytes.
    EXPECT_EQ(hashes.size(), static_cast<std::size_t>(kBalls));
    // More than a tint apart: the mean colour difference of every pair is large.
    for (int i = 0; i < kBalls; ++i) {
      // Starting at i + 1 visits each pair once and never compares a skin with itself; eight balls
      // make 28 pairs.
      for (int j = i + 1; j < kBalls; ++j) {
        const auto& a = skins[static_cast<std::size_t>(i)]->rgba;
        const auto& b = skins[static_cast<std::size_t>(j)]->rgba;
        ASSERT_EQ(a.size(), b.size());
        double difference = 0.0;
        for (std::size_t k = 0; k < a.size(); ++k)
          difference += std::abs(static_cast<int>(a[k]) - static_cast<int>(b[k]));
        // The mean runs over all four channels. Two opaque skins differ by nothing in alpha, so
        // their colour channels must differ by more than about 33 on average to pass 25.
        EXPECT_GT(difference / static_cast<double>(a.size()), 25.0)
            << "balls " << i << " and " << j;
      }
    }
  }
}

TEST_F(ArtLibraryTest, TubeStylesDifferInPatternNotOnlyInColour) {
  // The luminance of the five styles, correlated pairwise: a recoloured copy of a style would
  // correlate near 1, and players who cannot tell the hues apart would miss the change.
  std::vector<std::vector<float>> styles;
  for (int i = 0; i < kTubeStyles; ++i) {
    // Each style is shifted to mean 0 and scaled to length 1, so that the dot product of two
    // styles is their correlation. Brightnesses {0, 1} become about {-0.707, 0.707}, and so do {0,
    // 0.5}: a dimmer copy of a pattern still scores 1 against it.
    std::vector<float> l = Luminance(*High().FindTexture("Tube" + std::to_string(i)));
    double mean = 0.0, var = 0.0;
    for (float x : l)
      mean += x;
    mean /= static_cast<double>(l.size());
    for (float& x : l) {
      x -= static_cast<float>(mean);
      var += static_cast<double>(x) * x;
    }
    const auto scale = static_cast<float>(1.0 / std::sqrt(var));
    for (float& x : l)
      x *= scale;
    styles.push_back(std::move(l));
  }
  for (int i = 0; i < kTubeStyles; ++i) {
    for (int j = i + 1; j < kTubeStyles; ++j) {
      double correlation = 0.0;
      // The pixel count of the first style drives the loop, so the style textures must all have
      // the same size.
      for (std::size_t k = 0; k < styles[0].size(); ++k)
        correlation += static_cast<double>(styles[static_cast<std::size_t>(i)][k]) *
                       styles[static_cast<std::size_t>(j)][k];
      EXPECT_LT(correlation, 0.9) << "styles " << i << " and " << j;
    }
  }
}

TEST_F(ArtLibraryTest, ClosedDoorsStandOutByBrightnessPattern) {
  // Without colour the door must still read: strong light-dark contrast across its face.
  for (const ArtLibrary* art : {&High(), &Low()}) {
    const std::vector<float> l = Luminance(*art->FindTexture("BarrierDoor"));
    std::size_t dark = 0, light = 0;
    for (float x : l) {
      // Each comparison adds 0 or 1. Pixels between 0.2 and 0.6 count for neither side, so a door
      // of middling greys fails; of 100 pixels, more than 20 must be dark and more than 20 light.
      dark += x < 0.2f;
      light += x > 0.6f;
    }
    EXPECT_GT(dark, l.size() / 5);
    EXPECT_GT(light, l.size() / 5);
  }
}

// Pieces are compared by index, so the same pieces in another order count as different. The size
// checks must come first, because the loops index both lists by the length of a. A failed ASSERT
// leaves only this helper, and the calling test goes on.
void ExpectSameArt(const ArtLibrary& a, const ArtLibrary& b) {
  ASSERT_EQ(a.meshes.size(), b.meshes.size());
  for (std::size_t i = 0; i < a.meshes.size(); ++i) {
    const auto& am = *a.meshes[i];
    const auto& bm = *b.meshes[i];
    ASSERT_EQ(am.name(), bm.name());
    ASSERT_EQ(am.indices, bm.indices) << am.name();
    ASSERT_EQ(am.vertices.size(), bm.vertices.size()) << am.name();
    for (std::size_t v = 0; v < am.vertices.size(); ++v) {
      // Exact equality, without a tolerance: both libraries must come from the same arithmetic,
      // not merely look alike.
      ASSERT_EQ(am.vertices[v].position, bm.vertices[v].position);
      ASSERT_EQ(am.vertices[v].normal, bm.vertices[v].normal);
      ASSERT_EQ(am.vertices[v].uv, bm.vertices[v].uv);
      ASSERT_EQ(am.vertices[v].color, bm.vertices[v].color);
    }
  }
  ASSERT_EQ(a.textures.size(), b.textures.size());
  for (std::size_t i = 0; i < a.textures.size(); ++i) {
    EXPECT_EQ(a.textures[i]->name(), b.textures[i]->name());
    EXPECT_EQ(a.textures[i]->rgba, b.textures[i]->rgba) << a.textures[i]->name();
  }
  ASSERT_EQ(a.sprites.size(), b.sprites.size());
  for (std::size_t i = 0; i < a.sprites.size(); ++i) {
    EXPECT_EQ(a.sprites[i]->sprite_name, b.sprites[i]->sprite_name);
    EXPECT_EQ(a.sprites[i]->uv_min, b.sprites[i]->uv_min);
    EXPECT_EQ(a.sprites[i]->uv_max, b.sprites[i]->uv_max);
  }
  ASSERT_EQ(a.materials.size(), b.materials.size());
  for (std::size_t i = 0; i < a.materials.size(); ++i) {
    EXPECT_EQ(a.materials[i].name, b.materials[i].name);
    EXPECT_EQ(a.materials[i].texture, b.materials[i].texture);
  }
}

TEST_F(ArtLibraryTest, ArtIsThePureResultOfItsDetailLevel) {
  // A second build is set against the suite's own, so any randomness or leftover state between
  // builds would show up.
  ExpectSameArt(MakeArt(false, kShape), High());
}

// The shared libraries made ahead a step a call, or begun ahead and finished when asked for, are
// the libraries made at once.
TEST_F(ArtLibraryTest, ArtMadeAheadInStepsIsTheArtMadeAtOnce) {
  // A shape no other test makes shared art for.
  static constexpr TrackShape kAhead{2.4f, 3.2f, 0.9f};
  // Starts at 1 because the last call, the one that returns true, ends the loop without being
  // counted in it.
  int calls = 1;
  while (!MakeSharedArtAhead(true, kAhead, [] { return false; }))
    ++calls;
  // The balls, the backdrop and the run's art, none of them in one piece.
  EXPECT_GT(calls, 40);
  ExpectSameArt(SharedArt(true, kAhead), MakeArt(true, kAhead));
  ExpectSameArt(SharedBackdropArt(true), MakeBackdropArt(true));

  // A few calls leave the high detail art begun but unfinished. The shared getters below must then
  // complete it themselves and still give the same result.
  for (int i = 0; i < 5; ++i)
    EXPECT_FALSE(MakeSharedArtAhead(false, kAhead, [] { return false; }));
  // The expected ball library is filtered out of a full build, keeping its order because
  // ExpectSameArt compares by index. It gets no sprites, so the shared one may have none either.
  // kAhead is static, so the lambda can use it without a capture.
  ExpectSameArt(SharedBallArt(false), [] {
    const ArtLibrary run = MakeArt(false, kAhead);
    ArtLibrary balls;
    for (const auto& mesh : run.meshes) {
      if (mesh->name() == "Ball" || mesh->name() == "BallRing" || mesh->name() == "SpeedTrail")
        balls.meshes.push_back(mesh);
    }
    for (const auto& texture : run.textures) {
      if (texture->name().starts_with("Ball"))
        balls.textures.push_back(texture);
    }
    for (const MaterialDesc& material : run.materials) {
      // The prefix takes in BallRing as well as the numbered balls; SpeedTrail has to be named
      // separately.
      if (material.name.starts_with("Ball") || material.name == "SpeedTrail")
        balls.materials.push_back(material);
    }
    return balls;
  }());
  ExpectSameArt(SharedArt(false, kAhead), MakeArt(false, kAhead));
}

TEST_F(ArtLibraryTest, AssetsShareMeshesAndGiveEachWorldItsOwnMaterials) {
  // Two stores filled from one library stand for two worlds.
  engine::Assets first, second;
  AddArtAssets(first, High());
  AddArtAssets(second, High());
  // Comparing addresses shows that the store holds the library's own mesh and not a copy of it.
  for (const std::string& name : kMeshes)
    EXPECT_EQ(first.Find<engine::Mesh>(name).get(), High().FindMesh(name)) << name;
  EXPECT_EQ(first.Find<engine::TextureImage>("Sky").get(), High().FindTexture("Sky"));
  const auto tube = first.Find<engine::Material>("Tube3");
  ASSERT_NE(tube, nullptr);
  EXPECT_EQ(tube->texture, "Tube3");
  EXPECT_EQ(tube->shader(), "lit");
  EXPECT_EQ(tube->GetColor("emission"), High().FindMaterial("Tube3")->emission);
  // The materials must be separate objects, so that changing one in a world leaves the other
  // world's alone.
  EXPECT_NE(tube, second.Find<engine::Material>("Tube3"));
}

}  // namespace
}  // namespace starbore::art
