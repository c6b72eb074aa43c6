// The renderer's backdrop: sprites batched back to front, and layers composed into one picture
// that is kept until something in it moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine_classes.h"
#include "engine/render/camera.h"
#include "engine/render/layer_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_image.h"
#include "tests/engine/render/recording_device.h"
#include "tests/engine/test_world.h"
#include "tests/support/allocation_counter.h"

namespace engine::testing {
namespace {

// Draws a small world through the renderer into a device that records the draws, and checks their
// order, blending, targets and vertices. The fixture's helpers add sprites and layers, Frame steps
// the world and then draws it, and DrawsOf picks the recorded draws of one kind by vertex stride.
// The device and the renderer last a whole test, so a later frame shows what the renderer kept
// from an earlier one. Expectations on a later frame count that frame's draws alone.
constexpr int kWidth = 540, kHeight = 960;
// Floats a vertex of each kind of draw: the layers' grid, sprites, the kept picture's copy.
constexpr int kGridStride = 6, kSpriteStride = 9, kCopyStride = 2;

// One flat opaque colour over size x size pixels, so a sample gives the same value wherever a
// vertex lands on the picture and a test can predict it as channel / 255.
std::shared_ptr<TextureImage> Plain(const char* name, int size, std::uint8_t r, std::uint8_t g,
                                    std::uint8_t b) {
  auto image = std::make_shared<TextureImage>();
  image->texture_name = name;
  image->width = image->height = size;
  for (int i = 0; i < size * size; ++i)
    image->rgba.insert(image->rgba.end(), {r, g, b, 255});
  return image;
}

// The renderer is built on the device and is declared after it, so it is destroyed first.
struct BackdropRender : ::testing::Test {
  // The screen gets the same size that Frame passes to Draw. The camera stays where it was
  // created, and the pixel arithmetic in the tests relies on its 60 degree view.
  void SetUp() override {
    RegisterEngineClasses();
    world->screen().SetSize(kWidth, kHeight);
    renderer = std::make_unique<Renderer>(device, RendererOptions{});
    world->assets().Add(Plain("Sheet", 4, 255, 255, 255));
    world->CreateObject("Camera").AddComponent<Camera>().field_of_view = 60;
  }

  SpriteRenderer& Sprite(Vec3 at, const char* shader = "transparent") {
    Object& o = world->CreateObject("Sprite");
    o.node().SetLocalPosition(at);
    auto& sprite = o.AddComponent<SpriteRenderer>();
    // Inside the fixture the plain name Sprite means the method, hence the qualified type.
    auto picture = std::make_shared<engine::Sprite>();
    picture->texture = "Sheet";
    sprite.sprite = picture;
    // A material of its own for each sprite, so tinting one through its material leaves the others
    // alone.
    sprite.material = std::make_shared<Material>("m", shader);
    return sprite;
  }
  // Sets additive twice, as the material's shader and as the layer's flag, so the two agree. The
  // texture is given by name and has to be added to the world's assets by the test.
  LayerRenderer& Layer(float z, bool additive, const char* texture) {
    Object& o = world->CreateObject("Layer");
    o.node().SetLocalPosition({0, 0, z});
    auto& layer = o.AddComponent<LayerRenderer>();
    layer.material = std::make_shared<Material>("layer", additive ? "additive" : "unlit");
    layer.material->texture = texture;
    layer.additive = additive;
    return layer;
  }
  void Frame() {
    world->Step(1.0 / 60);
    renderer->Draw(world.world(), kWidth, kHeight);
  }
  // The pointers lead into device.draws, so they must be read before the next frame or a clear
  // changes that vector.
  std::vector<const RecordingDevice::Draw*> DrawsOf(int stride) const {
    std::vector<const RecordingDevice::Draw*> found;
    for (const auto& draw : device.draws) {
      if (draw.layout.stride_floats == stride)
        found.push_back(&draw);
    }
    return found;
  }

  TestWorld world;
  RecordingDevice device;
  std::unique_ptr<Renderer> renderer;
};

// Depth order comes before batching: the alpha sprite at 5 can't join those at 9 and 7, because
// the additive one at 6 has to be drawn between them.
TEST_F(BackdropRender, SpritesGoBackToFrontInOneDrawPerRunOfTextureAndBlend) {
  Sprite({0, 0, 5});
  Sprite({0, 0, 9}).color = {1, 0.5f, 1, 1};
  Sprite({0, 0, 7}).material->SetColor("_Color", {1, 1, 0.5f, 0.5f});
  Sprite({0, 0, 6}, "additive");
  Sprite({1000, 0, 5});  // out of view
  Frame();
  const auto draws = DrawsOf(kSpriteStride);
  ASSERT_EQ(draws.size(), 3u) << "alpha 9 and 7, additive 6, alpha 5";
  // Two sprites of two triangles: 2 x 6 indices.
  EXPECT_EQ(draws[0]->index_count, 12);
  EXPECT_EQ(draws[0]->blend, BlendMode::kAlpha);
  EXPECT_EQ(draws[1]->blend, BlendMode::kAdditive);
  EXPECT_EQ(draws[2]->blend, BlendMode::kAlpha);
  // One buffer for all: the sprites' corners, farthest first, tinted by sprite and material.
  const std::vector<float>& v = draws[0]->vertices;
  ASSERT_EQ(v.size(), 4u * 4 * kSpriteStride);
  const float depths[] = {9, 7, 6, 5};
  // A sprite takes 4 corners x 9 floats = 36, and float 2 of a corner is its depth, so this reads
  // floats 2, 38, 74 and 110.
  for (int sprite = 0; sprite < 4; ++sprite)
    EXPECT_EQ(v[static_cast<std::size_t>(sprite * 4 * kSpriteStride + 2)], depths[sprite]);
  EXPECT_EQ(v[6], 0.5f);                      // green of the first, its own colour
  EXPECT_EQ(v[4 * kSpriteStride + 7], 0.5f);  // blue of the second, its material's
  EXPECT_EQ(v[4 * kSpriteStride + 8], 0.5f);  // and alpha
  EXPECT_EQ(renderer->stats().meshes, 4);
}

// The same scene is drawn without its mesh and then with it. Layer and sprite must switch the
// depth test on together, as soon as there is a mesh they could be in front of or behind.
TEST_F(BackdropRender, DepthIsTestedOnlyWhenTheSceneHasMeshesToSort) {
  world->assets().Add(Plain("Sky", 8, 100, 150, 200));
  Layer(50, false, "Sky");
  Sprite({0, 0, 5});
  auto mesh = std::make_shared<Mesh>();
  mesh->mesh_name = "Piece";
  mesh->vertices = {{{0, 0, 0}, {0, 0, -1}, {0, 0}, {}},
                    {{1, 0, 0}, {0, 0, -1}, {1, 0}, {}},
                    {{0, 1, 0}, {0, 0, -1}, {0, 1}, {}}};
  mesh->indices = {0, 1, 2};
  Object& piece = world->CreateObject("Piece");
  piece.node().SetLocalPosition({0, 0, 8});
  piece.AddComponent<MeshRenderer>().mesh = mesh;
  for (const bool meshes : {false, true}) {
    piece.SetActive(meshes);
    device.draws.clear();
    Frame();
    const auto copies = DrawsOf(kCopyStride);
    const auto sprites = DrawsOf(kSpriteStride);
    ASSERT_EQ(copies.size(), 1u);
    ASSERT_EQ(sprites.size(), 1u);
    // Behind whatever the scene drew, and the sprites in front of both.
    EXPECT_EQ(copies[0]->depth_test, meshes);
    EXPECT_EQ(sprites[0]->depth_test, meshes);
  }
}

// Follows one kept picture through composing, reuse, a shift too small to matter, a shift large
// enough and a material change.
TEST_F(BackdropRender, LayersAreComposedOnceAndTheKeptPictureDrawnUntilOneMovesAQuarterPixel) {
  world->assets().Add(Plain("Sky", 8, 100, 150, 200));
  world->assets().Add(Plain("Stars", 8, 255, 255, 255));
  LayerRenderer& sky = Layer(50, false, "Sky");
  sky.material->SetFloat("_Exposure", 0.5f);
  LayerRenderer& stars = Layer(40, true, "Stars");
  stars.tile_size = 20;
  Frame();
  const auto composed = DrawsOf(kGridStride);
  ASSERT_EQ(composed.size(), 1u) << "the sky and the stars in one draw";
  EXPECT_NE(composed[0]->target, 0u) << "into the kept picture";
  EXPECT_EQ(composed[0]->blend, BlendMode::kOpaque);
  // The sky reaches the draw as the grid's colours, times its exposure.
  const std::vector<float>& grid = composed[0]->vertices;
  ASSERT_GE(grid.size(), 4u * kGridStride);
  // Floats 2 and 4 are red and blue: 100 / 255 x 0.5 = 0.196 and 200 / 255 x 0.5 = 0.392.
  EXPECT_NEAR(grid[2], 100 / 255.0f * 0.5f, 1e-4f);
  EXPECT_NEAR(grid[4], 200 / 255.0f * 0.5f, 1e-4f);
  EXPECT_EQ(grid[5], 1) << "nothing flickers";
  const auto copies = DrawsOf(kCopyStride);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0]->target, 0u);
  // The copy to the window samples the very texture that the composing draw rendered into.
  EXPECT_EQ(copies[0]->texture, device.targets.at(composed[0]->target));
  EXPECT_EQ(renderer->stats().meshes, 2);

  Frame();
  EXPECT_TRUE(DrawsOf(kGridStride).empty()) << "nothing moved";
  EXPECT_EQ(DrawsOf(kCopyStride).size(), 1u);

  // At 40 units with a 60 degree view, 540 pixels span 2 x 23.1 x 0.5625 = 26 units, 1.3
  // repeats of 20: a repeat is 415 pixels.
  stars.material->SetTextureOffset("_MainTex", {0.2f / 415, 0});
  Frame();
  EXPECT_TRUE(DrawsOf(kGridStride).empty()) << "a fifth of a pixel";
  // Only 0.1 pixel from the frame before, but 0.3 from the offset the picture was composed with.
  // The shift is measured from the kept picture, so slow movement adds up until it is redrawn.
  stars.material->SetTextureOffset("_MainTex", {0.3f / 415, 0});
  Frame();
  EXPECT_EQ(DrawsOf(kGridStride).size(), 1u) << "past a quarter pixel";

  // The sky's picture doubles as the mask: its red, 100 / 255 = 0.392, replaces the 1 that float 5
  // held without flicker.
  stars.material->SetTexture("_FlickerTex", "Sky");
  stars.material->SetFloat("_isFlickering", 1);
  Frame();
  const auto flickering = DrawsOf(kGridStride);
  ASSERT_EQ(flickering.size(), 1u);
  EXPECT_NEAR(flickering[0]->vertices[5], 100 / 255.0f, 1e-4f) << "the mask's red, per vertex";
}

TEST_F(BackdropRender, LayersReplaceTheBuiltInBackdropAndLayersBehindTheCameraAreLeftOut) {
  world->assets().Add(Plain("Stars", 8, 255, 255, 255));
  Layer(-5, true, "Stars");
  Frame();
  EXPECT_TRUE(DrawsOf(kGridStride).empty());
  // The scene has no meshes, so draws of 12 floats a vertex can come only from the renderer
  // itself.
  EXPECT_FALSE(DrawsOf(12).empty()) << "the renderer's own space";
  Layer(30, true, "Stars");
  Frame();
  EXPECT_EQ(DrawsOf(kGridStride).size(), 1u);
  EXPECT_TRUE(DrawsOf(12).empty());
}

TEST_F(BackdropRender, SteadyFramesWithSpritesAndMovingLayersAllocateNothing) {
  world->assets().Add(Plain("Stars", 8, 255, 255, 255));
  LayerRenderer& stars = Layer(30, true, "Stars");
  // Sets the offset once before counting, so whatever a first set may need is not charged to the
  // measured frames.
  stars.material->SetTextureOffset("_MainTex", {});
  for (int i = 0; i < 20; ++i)
    Sprite({0.1f * i, 0, 5.0f + i}, i % 3 ? "transparent" : "additive");
  // Warm-up: buffers and the kept picture are set up here, outside the count.
  for (int i = 0; i < 3; ++i)
    Frame();
  // Recording copies draws into vectors, which would be counted as allocations.
  device.record = false;
  float offset = 0;
  const int allocations = test_support::CountAllocations([&] {
    for (int i = 0; i < 3; ++i) {
      // A hundredth of a repeat passes the quarter-pixel limit wherever a repeat spans more than
      // 25 pixels.
      offset += 0.01f;
      stars.material->SetTextureOffset("_MainTex", {offset, 0});
      // Draws without stepping the world, so the count covers the renderer and the offset change
      // alone.
      renderer->Draw(world.world(), kWidth, kHeight);
    }
  });
  EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace engine::testing
