/*
 * Composes a frame from a scene pass and an interface batch. Draw has the interface prepared
 * first, because the result tells whether an opaque cover hides the scene. It then either clears
 * the target, draws the scene straight into it, or draws the scene at half size for stretching.
 * The interface goes on top, and the counts are read last, after the batch is flushed. The device
 * is borrowed and still used in the destructor, so it must outlive the renderer.
 */
#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/render/shaders.h"
#include "engine/ui/immediate_ui.h"

namespace engine {

Renderer::Renderer(RenderDevice& device, RendererOptions options)
    : device_(&device),
      resources_(device),
      scene_(device, resources_, options.look),
      ui_(device, resources_, options.fonts, options.atlas_size),
      batch_(device) {
  ui_program_ = device.CreateProgram(shaders::Ui()).program;
  ui_solid_program_ = device.CreateProgram(shaders::UiSolid()).program;
  // The callback captures this, which stays valid because the renderer owns the batch and cannot
  // be copied.
  batch_.SetBeforeDraw([this] { ui_.UploadAtlas(); });
}

Renderer::~Renderer() {
  device_->DestroyRenderTarget(half_target_);
  device_->DestroyProgram(ui_program_);
  device_->DestroyProgram(ui_solid_program_);
}

void Renderer::Draw(World& world, int width, int height, RenderTargetHandle target) {
  device_->BeginFrame();
  stats_ = {};
  if (width <= 0 || height <= 0)
    return;
  const bool covered = ui_.Prepare(world);
  TextureHandle scene_picture;
  if (covered) {
    // An opaque cover hides the scene: a fade at its darkest, say.
    device_->BindRenderTarget(target);
    device_->SetViewport(0, 0, width, height);
    device_->Clear(scene_.look().space, true);
  } else if (half_scene_) {
    // A 1281 x 721 window gives 640 x 360; a one-pixel side stays at 1 rather than becoming 0.
    const int w = std::max(1, width / 2), h = std::max(1, height / 2);
    if (!half_target_ || w != half_width_ || h != half_height_) {
      device_->DestroyRenderTarget(half_target_);
      half_target_ = device_->CreateRenderTarget(w, h, TextureFilter::kLinear, true);
      half_width_ = w;
      half_height_ = h;
    }
    device_->BindRenderTarget(half_target_);
    stats_.scene = scene_.Draw(world, half_target_, w, h);
    device_->BindRenderTarget(target);
    scene_picture = device_->RenderTargetTexture(half_target_);
  } else {
    device_->BindRenderTarget(target);
    stats_.scene = scene_.Draw(world, target, width, height);
  }

  device_->BindRenderTarget(target);
  device_->SetViewport(0, 0, width, height);
  // The scene pass can return with the depth test on, as after a backdrop without a camera.
  device_->SetDepthTest(false);
  batch_.Begin(ui_program_, ui_solid_program_, width, height);
  if (scene_picture) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const Color white{1, 1, 1, 1};
    // First into the batch, so the interface lands over the stretched scene.
    batch_.AddQuad(scene_picture, {{0, 0}, {0, 0}, white}, {{w, 0}, {1, 0}, white},
                   {{w, h}, {1, 1}, white}, {{0, h}, {0, 1}, white}, BlendMode::kOpaque);
  }
  ui_.Emit(batch_);
  ui_.EmitImmediate(world.immediate_ui(), batch_);
  batch_.Flush();
  device_->SetBlendMode(BlendMode::kOpaque);
  stats_.meshes = scene_.drawn();
  stats_.interface_draws = batch_.draws();
  stats_.draw_calls = device_->draw_calls();
}

}  // namespace engine
