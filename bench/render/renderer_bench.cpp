// The renderer's own work in one frame of a busy run screen, through a device that draws
// nothing: 60 meshes (some blended) from a camera, 40 panels (a third radial gauges) and 20
// two-run labels. What the GPU then does is measured by `starbore --bench`.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/engine_classes.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/render/recording_device.h"
#include "tests/engine/test_world.h"

namespace {

using namespace engine;

// Puts a rect under the given parent and returns the object, so the caller can add an Image or a
// Label to it. Both anchors share one point.
Object& Element(World& world, Object& parent, Vec2 at, Vec2 size) {
  Object& o = world.CreateObject("Element", &parent);
  auto& rect = o.AddComponent<RectTransform>();
  rect.layout.anchor_min = rect.layout.anchor_max = {0, 0};
  rect.layout.anchored_position = at;
  rect.layout.size_delta = size;
  return o;
}

void BM_RendererFrame(benchmark::State& state) {
  RegisterEngineClasses();
  testing::TestWorld test_world;
  World& world = test_world.world();
  world.journal().SetRecording(false);
  world.screen().SetSize(1080, 1920);
  std::string error;
  auto font = FontFace::FromFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", error);
  // SkipWithError only marks the benchmark as failed; the return is what keeps the code below from
  // using a null font.
  if (!font) {
    state.SkipWithError(error.c_str());
    return;
  }
  testing::RecordingDevice device;
  device.record = false;
  RendererOptions options;
  // The renderer gets raw pointers, so the font has to outlive it; being declared earlier, it is
  // destroyed later.
  options.fonts = {font.get(), font.get()};
  Renderer renderer(device, options);

  Object& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<RectTransform>();
  canvas.AddComponent<Canvas>();
  canvas.AddComponent<CanvasScaler>();
  for (int i = 0; i < 40; ++i) {
    // Panels are 120 wide but placed 25 apart, so neighbours overlap. Indices 0, 3, ... 39 are
    // radial, 14 of the 40.
    auto& image = Element(world, canvas, {25.0f * i, 100}, {120, 60}).AddComponent<Image>();
    image.color = {0.1f, 0.2f, 0.4f, 0.8f};
    if (i % 3 == 0)
      image.fill_method = Image::FillMethod::kRadial;
    image.fill_amount = 0.6f;
  }
  for (int i = 0; i < 20; ++i) {
    Element(world, canvas, {50.0f * i, 1600}, {300, 160}).AddComponent<Label>().text =
        "<size=44>lvl:</size>\n" + std::to_string(i) + "/60";
  }
  world.CreateObject("Camera").AddComponent<Camera>();
  auto mesh = std::make_shared<Mesh>();
  mesh->mesh_name = "Panel";
  // Builds a 20 by 20 grid of vertices. Each vertex outside the first row and first column closes
  // the cell behind it with two triangles: i = 21 gives a = 0, b = 1, c = 20, d = 21, hence (0, 1,
  // 21) and (0, 21, 20). That makes 361 cells, 722 triangles, and the highest index, 399, fits 16
  // bits.
  for (int i = 0; i < 400; ++i) {
    mesh->vertices.push_back({{static_cast<float>(i % 20), static_cast<float>(i / 20), 0}});
    if (i >= 21 && i % 20 != 0) {
      const auto a = static_cast<std::uint16_t>(i - 21), b = static_cast<std::uint16_t>(i - 20);
      const auto c = static_cast<std::uint16_t>(i - 1), d = static_cast<std::uint16_t>(i);
      mesh->indices.insert(mesh->indices.end(), {a, b, d, a, d, c});
    }
  }
  // The pieces share one mesh but each has its own material. Every sixth is transparent, 10
  // against 50 lit, at depths from 3 to 62.
  for (int i = 0; i < 60; ++i) {
    Object& piece = world.CreateObject("Piece");
    piece.node().SetLocalPosition({0, 0, 3.0f + i});
    auto& renderer_component = piece.AddComponent<MeshRenderer>();
    renderer_component.mesh = mesh;
    renderer_component.material =
        std::make_shared<Material>("m", i % 6 == 0 ? "transparent" : "lit");
  }
  // Ten untimed frames come first, so that first-draw costs stay out of the result. The timed loop
  // does not step the world and so redraws the same state.
  for (int i = 0; i < 10; ++i) {
    world.Step(1.0 / 60.0);
    renderer.Draw(world, 1080, 1920);
  }
  for (auto _ : state)
    renderer.Draw(world, 1080, 1920);
  state.counters["draw_calls"] = renderer.stats().draw_calls;
}
BENCHMARK(BM_RendererFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
