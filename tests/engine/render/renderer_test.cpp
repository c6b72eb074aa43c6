/*
 * Draws small worlds through the renderer into a device that records the draws, then checks the
 * scene and the interface by what was recorded: order, blending, targets, buffers and vertices.
 * The fixture builds canvases, elements and meshes, and Frame steps the world before drawing it.
 * Draws are told apart by vertex stride, 8 floats for the interface and 12 for the scene.
 * Interface sizes are set in canvas units and read back in pixels, at half the number. One font
 * serves the whole suite, while world, device and renderer are made afresh for each test.
 */
#include "engine/render/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "engine/engine_classes.h"
#include "engine/prefs/accessibility.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shaders.h"
#include "engine/render/ui_pass.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "tests/engine/render/recording_device.h"
#include "tests/engine/test_world.h"
#include "tests/support/allocation_counter.h"

namespace engine::testing {
namespace {

constexpr int kWidth = 540, kHeight = 960;  // half the reference: canvas scale 0.5

// A right triangle with legs of 1 in the plane z = 0. Its three indices matter: the renderer's own
// sky and stars share the 12-float stride, and tests filter them out by index count.
std::shared_ptr<Mesh> Triangle(const char* name) {
  auto mesh = std::make_shared<Mesh>();
  mesh->mesh_name = name;
  mesh->vertices = {{{0, 0, 0}, {0, 0, -1}, {0, 0}, {}},
                    {{1, 0, 0}, {0, 0, -1}, {1, 0}, {}},
                    {{0, 1, 0}, {0, 0, -1}, {0, 1}, {}}};
  mesh->indices = {0, 1, 2};
  return mesh;
}

// The renderer is declared after the device it draws to and is destroyed before it. The font is
// static and outlives them both.
struct RendererTest : ::testing::Test {
  // Loads the font once for the suite. release() hands ownership to the raw static pointer, which
  // TearDownTestSuite deletes.
  static void SetUpTestSuite() {
    std::string error;
    font = FontFace::FromFile(std::string(STARBORE_FONTS_DIR) + "/DejaVuSans.ttf", error).release();
    ASSERT_NE(font, nullptr) << error;
  }
  static void TearDownTestSuite() {
    delete font;
    font = nullptr;
  }
  void SetUp() override {
    RegisterEngineClasses();
    world->screen().SetSize(kWidth, kHeight);
    RendererOptions options;
    options.fonts = {font, nullptr};
    renderer = std::make_unique<Renderer>(device, options);
  }

  // The method hides the component type of the same name inside the fixture, so the type is
  // written engine::Canvas here; Camera below does likewise.
  Object& Canvas(int sort_order) {
    Object& o = world->CreateObject("Canvas");
    o.AddComponent<RectTransform>();
    o.AddComponent<engine::Canvas>().sort_order = sort_order;
    o.AddComponent<CanvasScaler>();
    return o;
  }
  // An element whose bottom-left corner is at canvas point (x, y).
  Object& Element(Object& parent, Vec2 at, Vec2 size) {
    Object& o = world->CreateObject("Element", &parent);
    auto& rect = o.AddComponent<RectTransform>();
    // With both anchors on one point, size_delta is the element's whole size; with the pivot at
    // zero, anchored_position is its bottom-left corner.
    rect.layout.anchor_min = rect.layout.anchor_max = {0, 0};
    rect.layout.pivot = {0, 0};
    rect.layout.anchored_position = at;
    rect.layout.size_delta = size;
    return o;
  }
  Image& Panel(Object& parent, Vec2 at, Vec2 size, Color color) {
    Image& image = Element(parent, at, size).AddComponent<Image>();
    image.color = color;
    return image;
  }
  Object& Camera() {
    Object& o = world->CreateObject("Camera");
    o.AddComponent<engine::Camera>();
    return o;
  }
  // Meshes may be shared between calls, but each call makes its own material. The local renderer
  // is the component and hides the fixture's Renderer.
  MeshRenderer& Drawn(const std::shared_ptr<Mesh>& mesh, Vec3 at, const char* shader = "lit") {
    Object& o = world->CreateObject("Piece");
    o.node().SetLocalPosition(at);
    auto& renderer = o.AddComponent<MeshRenderer>();
    renderer.mesh = mesh;
    renderer.material = std::make_shared<Material>("m", shader);
    return renderer;
  }
  void Frame() {
    world->Step(1.0 / 60);
    renderer->Draw(world.world(), kWidth, kHeight);
  }
  // The interface's draws: those with the interface program.
  std::vector<const RecordingDevice::Draw*> UiDraws() const {
    std::vector<const RecordingDevice::Draw*> found;
    for (const auto& draw : device.draws) {
      if (draw.layout.stride_floats == 8)
        found.push_back(&draw);
    }
    return found;
  }
  // Vertices of the interface draws with exactly this colour, as pixel positions.
  std::vector<Vec2> VerticesOf(Color color) const {
    std::vector<Vec2> found;
    for (const auto* draw : UiDraws()) {
      // A vertex is 8 floats, position in 0 and 1 and colour in 4 to 7. The colours are compared
      // exactly, so a test finds an element by giving it a colour nothing else uses.
      for (std::size_t i = 0; i + 8 <= draw->vertices.size(); i += 8) {
        const float* v = &draw->vertices[i];
        if (v[4] == color.r && v[5] == color.g && v[6] == color.b && v[7] == color.a)
          found.push_back({v[0], v[1]});
      }
    }
    return found;
  }

  static FontFace* font;
  TestWorld world;
  RecordingDevice device;
  std::unique_ptr<Renderer> renderer;
};
FontFace* RendererTest::font = nullptr;

// Draws in strict tree order would take 120 interface runs here, as 60 panels alternate with 60
// labels. The renderer may gather them into two because moving a fill past a text it doesn't touch
// changes nothing on screen.
TEST_F(RendererTest, ABusyInterfaceAndSceneTakeAFewDrawsAndTheInterfaceOneForFillsAndOneForText) {
  Object& canvas = Canvas(0);
  for (int i = 0; i < 60; ++i) {
    // Panels cover y 20 to 60 and labels 600 to 680 in canvas units, so fills overlap fills and
    // texts overlap texts, but the two kinds stay apart.
    Image& panel = Panel(canvas, {10.0f * i, 20}, {40, 40}, {0.2f, 0.3f, 0.4f, 0.9f});
    // Every third panel is cut radially, so different fill shapes have to share the one draw too.
    if (i % 3 == 0)
      panel.fill_method = Image::FillMethod::kRadial;
    panel.fill_amount = 0.7f;
    auto& label = Element(canvas, {10.0f * i, 600}, {300, 80}).AddComponent<Label>();
    label.text = "<size=60>lvl:</size>\n" + std::to_string(i) + "/60";
  }
  Canvas(5);  // an empty canvas costs nothing
  Camera();
  const auto mesh = Triangle("t");
  for (int i = 0; i < 20; ++i)
    Drawn(mesh, {0, 0, 5.0f + i});
  Drawn(mesh, {0, 0, 8}, "transparent");
  Frame();
  const FrameStats& stats = renderer->stats();
  EXPECT_TRUE(stats.scene);
  EXPECT_EQ(stats.meshes, 21);
  // Panels and labels alternate, but none overlaps another of the other kind.
  EXPECT_EQ(stats.interface_draws, 2);
  // The meshes, the sky and stars, and the interface's fills and text.
  EXPECT_EQ(stats.draw_calls, 21 + 2 + 2);
  // The device's own count, 25, checks the renderer's statistics against the calls that arrived.
  EXPECT_EQ(device.draw_calls(), stats.draw_calls);
  // Shared meshes are uploaded once, and not again the next frame.
  const std::size_t textures = device.textures.size();
  Frame();
  EXPECT_EQ(device.textures.size(), textures);
  // Collects the vertex buffers behind the 21 triangle draws. One buffer in the set means that the
  // objects share a single upload.
  std::set<std::uint32_t> buffers;
  for (const auto& draw : device.draws) {
    if (draw.layout.stride_floats == 12 && draw.index_count == 3)
      buffers.insert(draw.vertex_buffer);
  }
  EXPECT_EQ(buffers.size(), 1u);
}

TEST_F(RendererTest, OpaqueMeshesGoNearToFarAndBlendedOnesFarToNearOverTheSky) {
  Camera();
  const auto mesh = Triangle("t");
  Drawn(mesh, {0, 0, 9});
  Drawn(mesh, {0, 0, 3});
  // The nearer blended mesh is added before the farther one, so creation order would give the
  // wrong result and only sorting by depth passes.
  Drawn(mesh, {0, 0, 2}, "additive");
  Drawn(mesh, {0, 0, 7}, "transparent");
  Frame();
  std::vector<std::pair<BlendMode, float>> order;
  for (const auto& draw : device.draws) {
    // The index count leaves out the renderer's own sky and stars, which have the same stride.
    if (draw.layout.stride_floats == 12 && draw.index_count == 3)
      order.emplace_back(draw.blend, 0.0f);
  }
  ASSERT_EQ(order.size(), 4u);
  EXPECT_EQ(order[0].first, BlendMode::kOpaque);
  EXPECT_EQ(order[1].first, BlendMode::kOpaque);
  EXPECT_EQ(order[2].first, BlendMode::kAlpha);     // the far one first
  EXPECT_EQ(order[3].first, BlendMode::kAdditive);  // then the near one
  // Every scene draw is depth tested; the interface is not.
  for (const auto& draw : device.draws)
    EXPECT_EQ(draw.depth_test, draw.layout.stride_floats == 12);
}

TEST_F(RendererTest, MeshesWhollyOutOfViewAreLeftOut) {
  // The camera at the origin looks along +z, 60 degrees high and 34 wide, 0.1 to 500 ahead: at
  // 5 ahead the view's edges are 1.62 either side. The triangle spans 0..1 in x and y times its
  // scale; the rod runs from 10 behind its position to 10 ahead.
  Camera();
  // Twenty units long and very thin. Placed at the camera it reaches from z -10 to 10, so testing
  // its position alone would not tell whether it shows.
  auto rod = std::make_shared<Mesh>();
  rod->mesh_name = "rod";
  rod->vertices = {{{0, 0, -10}, {1, 0, 0}, {0, 0}, {}},
                   {{0, 0.1f, -10}, {1, 0, 0}, {1, 0}, {}},
                   {{0, 0, 10}, {1, 0, 0}, {0, 1}, {}}};
  rod->indices = {0, 1, 2};
  const auto triangle = Triangle("t");
  // At 5 ahead the left edge is x = -1.62. The triangle at -3 spans -3 to -2 and is out; at -2.1
  // it spans -2.1 to -1.1 and crosses the edge; at -12 with scale 20 it spans -12 to 8, so the
  // bounds must be scaled with the object.
  const struct {
    const std::shared_ptr<Mesh>* mesh;
    Vec3 at;
    float scale;
    bool drawn;
  } cases[] = {
      {&triangle, {0, 0, 5}, 1, true},      // ahead
      {&triangle, {0, 0, -5}, 1, false},    // behind
      {&triangle, {100, 0, 5}, 1, false},   // off to the right
      {&triangle, {-3, 0, 5}, 1, false},    // just past the left edge
      {&triangle, {-2.1f, 0, 5}, 1, true},  // over the left edge: part of it shows
      {&triangle, {0, 100, 5}, 1, false},   // above
      {&triangle, {0, -100, 5}, 1, false},  // below
      {&triangle, {0, 0, 600}, 1, false},   // past the far plane
      {&triangle, {-12, 0, 5}, 20, true},   // its corner far off, but scaled into the view
      {&rod, {0, -0.5f, 0}, 1, true},       // from behind the camera to ahead of it
      {&rod, {0, -0.5f, -15}, 1, false},    // all of it behind
  };
  // The cases go into one frame together, so the test compares totals: four of the eleven are to
  // be drawn.
  for (const auto& c : cases)
    Drawn(*c.mesh, c.at).object().node().SetLocalScale({c.scale, c.scale, c.scale});
  Frame();
  const auto drawn =
      std::count_if(std::begin(cases), std::end(cases), [](const auto& c) { return c.drawn; });
  // Checked in the statistics and again in the recorded draws, so a mesh that is counted but not
  // drawn, or the reverse, shows up.
  EXPECT_EQ(renderer->stats().meshes, drawn);
  int mesh_draws = 0;
  for (const auto& draw : device.draws)
    mesh_draws += draw.layout.stride_floats == 12 && draw.index_count == 3;
  EXPECT_EQ(mesh_draws, drawn);
}

// A mesh carries its coarse version in far and the distance for it in far_from. The switch needs
// the whole bounding sphere to be past that distance, so a mesh that straddles it keeps its
// detail.
TEST_F(RendererTest, AMeshWhollyPastItsFarDistanceDrawsItsCoarseStandIn) {
  Camera();
  auto fine = Triangle("fine");
  auto coarse = std::make_shared<Mesh>(*Triangle("coarse"));
  coarse->indices = {0, 1, 2, 0, 2, 1};  // told apart by its index count
  fine->far = coarse;
  fine->far_from = 20;
  Drawn(fine, {0, 0, 10});
  // The triangle's longest side is 1.41, so a sphere around it has a radius of at least 0.7 and
  // lies across the limit of 20.
  Drawn(fine, {0, 0, 19.8f});  // its sphere still reaches inside the far distance
  Drawn(fine, {0, 0, 30});
  Frame();
  std::vector<int> counts;
  for (const auto& draw : device.draws) {
    // Lets through both the fine mesh with 3 indices and the coarse one with 6, but not the
    // renderer's larger backdrop.
    if (draw.layout.stride_floats == 12 && draw.index_count <= 6)
      counts.push_back(draw.index_count);
  }
  // Opaque meshes are drawn near to far, so the list follows the distances 10, 19.8 and 30.
  EXPECT_EQ(counts, (std::vector<int>{3, 3, 6}));
}

// Half of five rounds down to two: the meshes at 3 and 4 are submitted first, then those at 5, 7
// and 9. The transparent one at 6 belongs to neither group, as blended meshes follow the sky.
TEST_F(RendererTest, TheNearerOpaqueHalfAndThenTheRestGoToTheDeviceBeforeTheBackdrop) {
  Camera();
  const auto mesh = Triangle("t");
  for (float z : {9.0f, 3.0f, 5.0f, 7.0f, 4.0f})
    Drawn(mesh, {0, 0, z});
  Drawn(mesh, {0, 0, 6}, "transparent");
  Frame();
  // Five opaque draws: submitted after the nearest two and after all five, before the sky.
  EXPECT_EQ(device.submitted_after, (std::vector<int>{2, 5}));
  // The first five draws are triangles, so no backdrop draw came in between the opaque ones.
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(device.draws[static_cast<std::size_t>(i)].index_count, 3);
}

TEST_F(RendererTest, SkyMaterialsFollowTheCameraAndReplaceTheBuiltInBackdrop) {
  // Far down the tube: a sky left at the origin would be out of reach without following.
  Camera().node().SetLocalPosition({0, 0, 2000});
  // Placed at the origin, 2000 behind a camera that looks along +z. An ordinary mesh there would
  // be left out as out of view.
  Drawn(Triangle("sky"), {0, 0, 0}, "sky");
  Drawn(Triangle("stars"), {0, 0, 0}, "sky-additive");
  Frame();
  // The sky's program is recognised by a uniform name in its vertex source, since stride and index
  // count are the same for ordinary triangles. Entries in sources and program_ids correspond by
  // index.
  std::uint32_t sky_program = 0;
  for (std::size_t i = 0; i < device.sources.size(); ++i) {
    if (device.sources[i].vertex.find("u_depth") != std::string::npos)
      sky_program = device.program_ids[i];
  }
  std::vector<BlendMode> backdrop;
  for (const auto& draw : device.draws) {
    if (draw.program == sky_program) {
      EXPECT_EQ(draw.index_count, 3) << "the scene's sky, not the renderer's own";
      backdrop.push_back(draw.blend);
    }
  }
  // The opaque sky has to come first, or it would cover the stars that are added onto it.
  EXPECT_EQ(backdrop, (std::vector<BlendMode>{BlendMode::kOpaque, BlendMode::kAdditive}));
  EXPECT_EQ(renderer->stats().meshes, 2);
}

// The image is 200 pixels wide from x = 50, so the right edge is expected at 100 for 0.25, at 150
// for 0.5 and at 250 for 1, while the left edge stays. At zero there must be no vertices left.
TEST_F(RendererTest, FillAmountsCutTheImageFromItsStartingEdge) {
  Object& canvas = Canvas(0);
  const Color gauge{0.1f, 0.6f, 0.9f, 1};
  Image& image = Panel(canvas, {100, 200}, {400, 60}, gauge);  // pixels: x 50..250, y 100..130
  image.fill_method = Image::FillMethod::kHorizontal;
  const float amounts[] = {0.25f, 0.5f, 1};
  for (float amount : amounts) {
    image.fill_amount = amount;
    Frame();
    const auto vertices = VerticesOf(gauge);
    ASSERT_FALSE(vertices.empty());
    float min_x = 1e9f, max_x = -1e9f;
    for (Vec2 v : vertices) {
      min_x = std::min(min_x, v.x);
      max_x = std::max(max_x, v.x);
    }
    EXPECT_FLOAT_EQ(min_x, 50);
    EXPECT_FLOAT_EQ(max_x, 50 + 200 * amount) << amount;
  }
  image.fill_amount = 0;
  Frame();
  EXPECT_TRUE(VerticesOf(gauge).empty());
  image.color.a = 0;
  image.fill_amount = 1;
  Frame();
  EXPECT_TRUE(VerticesOf(gauge).empty()) << "a transparent image costs nothing";
}

TEST_F(RendererTest, CanvasesDrawBySortOrderThenTreeOrder) {
  const Color top{1, 0, 0, 1}, bottom{0, 1, 0, 1}, later_sibling{0, 0, 1, 1};
  // The canvas with the higher order is created first, so tree order alone would draw it beneath
  // the other.
  Object& high = Canvas(10);
  Object& low = Canvas(0);
  Panel(high, {0, 0}, {100, 100}, top);
  Panel(low, {0, 0}, {100, 100}, bottom);
  Panel(low, {0, 0}, {100, 100}, later_sibling);
  Frame();
  const auto draws = UiDraws();
  // Opaque fills share one draw, so what lies on top is decided by the order of vertices inside
  // it.
  ASSERT_EQ(draws.size(), 1u);
  std::vector<Color> order;
  for (std::size_t i = 0; i + 8 <= draws[0]->vertices.size(); i += 8) {
    const Color c{draws[0]->vertices[i + 4], draws[0]->vertices[i + 5], draws[0]->vertices[i + 6],
                  draws[0]->vertices[i + 7]};
    // Folds neighbouring vertices of one colour into a single entry, which leaves one colour for
    // each panel in drawing order.
    if (order.empty() || !(order.back() == c))
      order.push_back(c);
  }
  EXPECT_EQ(order, (std::vector<Color>{bottom, later_sibling, top}));
  // Inactive subtrees are not drawn.
  low.SetActive(false);
  Frame();
  EXPECT_TRUE(VerticesOf(bottom).empty());
  EXPECT_FALSE(VerticesOf(top).empty());
}

TEST_F(RendererTest, LabelsSetGlyphsInsideTheirRectAtTheCanvasScale) {
  Object& canvas = Canvas(0);
  const Color ink{0.9f, 0.8f, 0.1f, 1};
  auto& label = Element(canvas, {100, 300}, {800, 400}).AddComponent<Label>();  // x 50..450
  label.color = ink;
  label.font_size = 80;  // 40 pixels at this scale
  label.text = "WIDE WORDS WRAP INSIDE THE BOX";
  Frame();
  const auto glyphs = VerticesOf(ink);
  // A glyph is a quad of 4 vertices and a space has none, so the 25 letters give 100 vertices in
  // the ink colour.
  ASSERT_EQ(glyphs.size() % 4, 0u);
  EXPECT_EQ(glyphs.size() / 4, std::string("WIDEWORDSWRAPINSIDETHEBOX").size());
  float min_y = 1e9f, max_y = -1e9f;
  for (Vec2 v : glyphs) {
    // Four pixels of slack either side, as a glyph's quad may reach a little past the rect.
    EXPECT_GE(v.x, 50 - 4);
    EXPECT_LE(v.x, 450 + 4);
    min_y = std::min(min_y, v.y);
    max_y = std::max(max_y, v.y);
  }
  EXPECT_GT(max_y - min_y, 80) << "wrapped over more than one 40-pixel line";
  // Centred vertically in the rect (y 150..350).
  EXPECT_NEAR((min_y + max_y) / 2, 250, 20);
  // Every glyph has a shadow: as many quads again, in a dark colour.
  const auto draws = UiDraws();
  ASSERT_EQ(draws.size(), 1u);
  // 8 floats a vertex: 100 vertices for the glyphs and 100 for their shadows.
  EXPECT_EQ(draws[0]->vertices.size() / 8, glyphs.size() * 2);
  // The glyphs reached the atlas texture the draw samples.
  // It is white, the coverage its alpha, two bytes a pixel.
  const auto& atlas = device.textures.at(draws[0]->texture);
  EXPECT_GT(atlas.updates, 0);
  ASSERT_EQ(atlas.desc.format, TextureFormat::kLuminanceAlpha8);
  bool inked = false;
  // Two bytes a pixel: the even one is the white, the odd one the coverage. White is required
  // wherever there is coverage, and at least one pixel must be covered by more than 200 of 255.
  for (std::size_t i = 0; i + 1 < atlas.rgba.size(); i += 2) {
    inked |= atlas.rgba[i + 1] > 200;
    if (atlas.rgba[i + 1] > 0) {
      ASSERT_EQ(atlas.rgba[i], 255) << "pixel " << i / 2;
    }
  }
  EXPECT_TRUE(inked);
}

TEST_F(RendererTest, WhenOneFramesGlyphsDoNotFitTheAtlasGrowsAndDrawsThemAll) {
  RendererOptions options;
  options.fonts = {font, nullptr};
  options.atlas_size = 128;
  // Replaces the fixture's renderer before any frame is drawn. The new one is built before the old
  // one is destroyed, so for a moment both exist on the same device.
  renderer = std::make_unique<Renderer>(device, options);
  Object& canvas = Canvas(0);
  const Color ink{0.9f, 0.8f, 0.6f, 1};
  // Forty-odd different glyphs 60 pixels high: far more than 128 x 128 pixels hold.
  auto& label = Element(canvas, {0, 0}, {1080, 1600}).AddComponent<Label>();
  label.color = ink;
  label.font_size = 120;
  const std::string text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnop";
  label.text = text;
  const auto glyphs = static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return c != ' '; }));
  // Gives the atlas up to six frames to reach a size that holds the 42 glyphs; the expectations
  // look at the last of them.
  for (int i = 0; i < 6; ++i)
    Frame();
  EXPECT_EQ(VerticesOf(ink).size() / 4, glyphs);
  const auto draws = UiDraws();
  ASSERT_FALSE(draws.empty());
  const int size = device.textures.at(draws.back()->texture).desc.width;
  EXPECT_GT(size, 128);
  EXPECT_LE(size, UiPass::kMaximumAtlasSize);
  // Grown once, it stays: the next frames draw everything without starting afresh.
  Frame();
  // The same width after another frame shows that the atlas has settled and does not keep growing.
  EXPECT_EQ(device.textures.at(UiDraws().back()->texture).desc.width, size);
  EXPECT_EQ(VerticesOf(ink).size() / 4, glyphs);
}

// Each case draws the same text with the preference off and on and compares the heights. The
// growth is limited by the element's height, and text that overflows already must keep its size.
TEST_F(RendererTest, LargerTextGrowsAQuarterWithinItsElementAndNeverBelowItsSize) {
  Object& canvas = Canvas(0);
  const Color ink{0.9f, 0.8f, 0.7f, 1};
  // The return type is spelled out because a deduced one would copy the label instead of referring
  // to the component.
  const auto label = [&](Vec2 size, const char* text) -> Label& {
    Label& l = Element(canvas, {0, 0}, size).AddComponent<Label>();
    l.text = text;
    l.font_size = 80;
    l.color = ink;
    return l;
  };
  // The height the text's quads span, pixels.
  const auto drawn_height = [&] {
    const auto v = VerticesOf(ink);
    float low = 1e9f, high = -1e9f;
    for (const Vec2 p : v) {
      low = std::min(low, p.y);
      high = std::max(high, p.y);
    }
    return v.empty() ? 0.0f : high - low;
  };
  struct Case {
    const char* what;
    Vec2 size;        // canvas units
    float low, high;  // the larger text's height over the plain one's
  };
  for (const Case& c : {Case{"room to grow", {1000, 400}, 1.2f, 1.3f},
                        Case{"a tight box: only as far as it fits", {1000, 105}, 1.0f, 1.12f},
                        Case{"overflowing already: as it was", {1000, 40}, 1.0f, 1.0f}}) {
    Label& l = label(c.size, "Hg");
    // Switched off first, because the case before left the preference on.
    world->prefs().SetInt(kLargerTextKey, 0);
    Frame();
    const float plain = drawn_height();
    world->prefs().SetInt(kLargerTextKey, 1);
    Frame();
    const float larger = drawn_height();
    ASSERT_GT(plain, 0) << c.what;
    EXPECT_GE(larger / plain, c.low - 0.02f) << c.what;
    EXPECT_LE(larger / plain, c.high + 0.02f) << c.what;
    // The labels share one ink colour, so one left behind would be measured along with the next
    // case's.
    world->Destroy(l.object());
  }
}

// An opaque image over the whole window lets the renderer skip the scene and the canvases below.
// What comes later in the cover's own canvas must still be drawn.
TEST_F(RendererTest, AnOpaqueFullScreenCoverHidesEverythingBeneathIt) {
  Camera();
  Drawn(Triangle("t"), {0, 0, 4});
  const Color under{0, 1, 0, 1}, cover{0, 0, 0, 1}, over{1, 1, 0, 1};
  Panel(Canvas(0), {0, 0}, {100, 100}, under);
  Object& fade = Canvas(1000);
  Image& black = Element(fade, {0, 0}, {0, 0}).AddComponent<Image>();
  auto& stretch = black.object().GetComponent<RectTransform>()->layout;
  // Anchors from 0 to 1 with a size of zero stretch the element over the whole canvas, whatever
  // its scale.
  stretch.anchor_max = {1, 1};
  black.color = cover;
  Panel(fade, {0, 0}, {50, 50}, over);
  Frame();
  EXPECT_FALSE(renderer->stats().scene);
  EXPECT_EQ(renderer->stats().meshes, 0);
  EXPECT_TRUE(VerticesOf(under).empty());
  EXPECT_EQ(VerticesOf(cover).size(), 4u);
  EXPECT_FALSE(VerticesOf(over).empty()) << "what lies on the cover still shows";
  // Fading out, it lets everything through again.
  black.color.a = 0.99f;
  Frame();
  EXPECT_TRUE(renderer->stats().scene);
  EXPECT_FALSE(VerticesOf(under).empty());
}

// The track is 500 pixels wide and the range -1 to 1, so the handle's centre belongs at 0 for -1,
// at 250 for 0 and at 375 for 0.5.
TEST_F(RendererTest, SliderHandleSitsAtTheValue) {
  Object& canvas = Canvas(0);
  Object& track = Element(canvas, {0, 0}, {1000, 40});  // pixels x 0..500
  track.AddComponent<Image>().color = {1, 1, 1, 0.25f};
  auto& slider = track.AddComponent<Slider>();
  slider.min_value = -1;
  slider.max_value = 1;
  for (float value : {-1.0f, 0.0f, 0.5f}) {
    slider.SetValueWithoutNotify(value);
    Frame();
    const auto handle = VerticesOf({0.95f, 0.97f, 1, 1});
    ASSERT_FALSE(handle.empty());
    EXPECT_FLOAT_EQ(handle.front().x, 250 * (value + 1)) << value;  // the fan's centre
  }
}

TEST_F(RendererTest, TheFocusRingGoesAroundTheFocusedControlOnceAKeyMovedIt) {
  Object& canvas = Canvas(0);
  Object& window = Element(canvas, {0, 0}, {1080, 1920});
  window.AddComponent<Image>();
  // Two controls side by side; the first key press is expected to put the ring around the first.
  for (float x : {100.0f, 500.0f}) {
    Object& control = Element(window, {x, 100}, {200, 100});  // pixels 50..150 x 50..100 first
    control.AddComponent<Image>().color = {0.2f, 0.3f, 0.4f, 1};
    control.AddComponent<Button>();
  }
  Frame();
  EXPECT_TRUE(VerticesOf(UiPass::kFocusRingColor).empty()) << "no ring before a key is used";
  world->input().NavigationPress(NavigationKey::kDown);
  Frame();
  const auto ring = VerticesOf(UiPass::kFocusRingColor);
  ASSERT_FALSE(ring.empty());
  // Folds the ring's vertices into their bounding box. With 9 pixels outside the control it runs
  // from 41 to 159 in x and from 41 to 109 in y.
  Vec2 low = ring.front(), high = ring.front();
  for (const Vec2 v : ring) {
    low = {std::min(low.x, v.x), std::min(low.y, v.y)};
    high = {std::max(high.x, v.x), std::max(high.y, v.y)};
  }
  // Half a canvas unit a pixel: the gap and the line lie 9 pixels outside the control.
  const float out = (UiPass::kFocusRingGap + UiPass::kFocusRingWidth) * 0.5f;
  EXPECT_NEAR(low.x, 50 - out, 0.01f);
  EXPECT_NEAR(low.y, 50 - out, 0.01f);
  EXPECT_NEAR(high.x, 150 + out, 0.01f);
  EXPECT_NEAR(high.y, 100 + out, 0.01f);
}

TEST_F(RendererTest, LowQualityDrawsTheSceneAtHalfSizeAndTheInterfaceAtFullSize) {
  Camera();
  Drawn(Triangle("t"), {0, 0, 4});
  Panel(Canvas(0), {0, 0}, {100, 100}, {1, 0, 0, 1});
  renderer->SetHalfResolutionScene(true);
  Frame();
  ASSERT_FALSE(device.draws.empty());
  // The scene is drawn before the interface, so the first draw tells which target it went to. Zero
  // is the window.
  const std::uint32_t target = device.draws.front().target;
  EXPECT_NE(target, 0u);
  const auto& picture = device.textures.at(device.targets.at(target));
  EXPECT_EQ(picture.desc.width, kWidth / 2);
  EXPECT_EQ(picture.desc.height, kHeight / 2);
  // Holds both ways: scene draws go to the picture, and interface draws go to the window.
  for (const auto& draw : device.draws)
    EXPECT_EQ(draw.target != 0, draw.layout.stride_floats == 12);
  // The picture is stretched over the window first, then the interface goes on top.
  const auto ui = UiDraws();
  // Stretching the picture uses the interface's vertex layout, so it counts as an interface draw
  // beside the panel's. It is opaque because it replaces what the window held.
  ASSERT_EQ(ui.size(), 2u);
  EXPECT_EQ(ui[0]->texture, device.targets.at(target));
  EXPECT_EQ(ui[0]->blend, BlendMode::kOpaque);
  // The viewport must be back at the full window size after the smaller scene pass.
  EXPECT_EQ(device.viewport, (std::pair<int, int>{kWidth, kHeight}));
}

TEST_F(RendererTest, SteadyFramesAllocateNothing) {
  Object& canvas = Canvas(0);
  for (int i = 0; i < 10; ++i) {
    Panel(canvas, {10.0f * i, 20}, {40, 40}, {0.2f, 0.3f, 0.4f, 0.9f}).fill_method =
        Image::FillMethod::kRadial;
    Element(canvas, {10.0f * i, 600}, {300, 80}).AddComponent<Label>().text =
        "<color=yellow>12</color> s";
  }
  Camera();
  const auto mesh = Triangle("t");
  for (int i = 0; i < 10; ++i)
    Drawn(mesh, {0, 0, 5.0f + i}, i % 2 ? "lit" : "transparent");
  // Warm-up frames let glyphs, meshes and buffers be set up before counting.
  for (int i = 0; i < 5; ++i)
    Frame();
  // Recording would itself allocate, so it is off while counting; the device still counts its draw
  // calls.
  device.record = false;
  const int allocations =
      test_support::CountAllocations([&] { renderer->Draw(world.world(), kWidth, kHeight); });
  EXPECT_EQ(allocations, 0);
  // Ten meshes, the sky and stars, and the fills and text: the counted frame did its full work.
  EXPECT_EQ(device.draw_calls(), 10 + 2 + 2);
}

// A fill may move ahead of text it doesn't touch and join an earlier run of the same blend, but
// not ahead of text it overlaps.
TEST_F(RendererTest, InterfaceFillsReadNoTextureReplaceWhenOpaqueAndKeepTheOrderOfWhatOverlaps) {
  Object& canvas = Canvas(0);
  const Color opaque{0.2f, 0.3f, 0.5f, 1}, translucent{0.1f, 0.1f, 0.2f, 0.5f},
      cover{0.9f, 0.1f, 0.1f, 1};
  Panel(canvas, {0, 0}, {400, 200}, opaque);
  auto& caption = Element(canvas, {0, 0}, {400, 200}).AddComponent<Label>();
  caption.text = "PLAY";
  caption.font_size = 60;
  Panel(canvas, {500, 0}, {400, 200}, opaque);         // clear of the caption: joins the first fill
  Panel(canvas, {500, 300}, {400, 200}, translucent);  // blends, so a run of its own
  Panel(canvas, {0, 0}, {400, 200}, cover);            // over the caption: drawn after it
  Frame();
  std::uint32_t solid_program = 0;
  // Both interface programs have u_screen in the vertex source; the one for fills is the one whose
  // fragment source samples no texture.
  for (std::size_t i = 0; i < device.sources.size(); ++i) {
    if (device.sources[i].vertex.find("u_screen") != std::string::npos &&
        device.sources[i].fragment.find("texture2D") == std::string::npos)
      solid_program = device.program_ids[i];
  }
  ASSERT_NE(solid_program, 0u);
  struct Run {
    bool solid;
    BlendMode blend;
    int indices;
    bool operator==(const Run&) const = default;
  };
  std::vector<Run> runs;
  for (const auto* draw : UiDraws())
    runs.push_back({draw->program == solid_program, draw->blend, draw->index_count});
  // A rounded panel is a fan of 22 corners: 20 triangles.
  ASSERT_EQ(runs.size(), 4u);
  // Two opaque panels in one draw, 2 x 20 triangles of 3 indices: the second joined the first
  // across the caption.
  EXPECT_EQ(runs[0], (Run{true, BlendMode::kOpaque, 2 * 60}));
  EXPECT_FALSE(runs[1].solid);
  EXPECT_EQ(runs[1].blend, BlendMode::kAlpha);
  EXPECT_EQ(runs[2], (Run{true, BlendMode::kAlpha, 60}));
  // Same program and blend as the first run, yet separate: joined to it, the cover would end up
  // beneath the caption.
  EXPECT_EQ(runs[3], (Run{true, BlendMode::kOpaque, 60}));
}

// GLSL ES 1.00 is what a shader without a #version line means, and it gives floats in fragment
// shaders no default precision, so the sources must state one.
TEST_F(RendererTest, ProgramsAreGlslEs100) {
  Camera();
  Frame();
  ASSERT_EQ(device.sources.size(), 4u);
  for (const ProgramSource& source : device.sources) {
    EXPECT_EQ(source.vertex.find("#version"), std::string::npos);
    EXPECT_NE(source.fragment.find("precision mediump float;"), std::string::npos);
    // The newline in front ties each word to the start of a line, so "in " inside other text does
    // not match.
    for (const char* newer : {"in ", "out ", "texture(", "layout"})
      EXPECT_EQ(source.fragment.find(std::string("\n") + newer), std::string::npos) << newer;
  }
}

}  // namespace
}  // namespace engine::testing
