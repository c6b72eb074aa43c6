// Draws a world's frame through a render device: the 3D scene from the active camera (into a
// half-size target and scaled up when the scene is to be drawn at low quality), then every
// canvas at full size on top.
#pragma once

#include <memory>

#include "engine/render/render_device.h"
#include "engine/render/render_resources.h"
#include "engine/render/scene_pass.h"
#include "engine/render/ui_batch.h"
#include "engine/render/ui_pass.h"

namespace engine {

class World;

struct RendererOptions {
  UiFonts fonts;
  SceneLook look;
  int atlas_size = GlyphAtlas::kDefaultSize;
};

struct FrameStats {
  int draw_calls = 0;       // as the device counted them
  int meshes = 0;           // mesh renderers drawn
  int interface_draws = 0;  // batches of interface triangles
  bool scene = false;       // a camera was active
};

class Renderer {
 public:
  Renderer(RenderDevice& device, RendererOptions options);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The scene at half the width and height, then stretched over the window: the low quality
  // mode. The interface is drawn at full size either way.
  void SetHalfResolutionScene(bool half) { half_scene_ = half; }
  bool half_resolution_scene() const { return half_scene_; }

  // Draws the frame into `target` (the window's framebuffer when null), `width` x `height`
  // pixels; starts the device's draw call count for the frame.
  void Draw(World& world, int width, int height, RenderTargetHandle target = {});
  const FrameStats& stats() const { return stats_; }

 private:
  RenderDevice* device_;
  RenderResources resources_;
  ScenePass scene_;
  UiPass ui_;
  UiBatch batch_;
  ProgramHandle ui_program_, ui_solid_program_;
  bool half_scene_ = false;
  RenderTargetHandle half_target_;
  int half_width_ = 0, half_height_ = 0;
  FrameStats stats_;
};

}  // namespace engine
