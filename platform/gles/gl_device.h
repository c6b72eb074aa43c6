// The render device over OpenGL ES 2 (GLSL ES 1.00), for the context current on this thread.
// It caches the state it sets (program, blend, depth test, target, buffers), so nothing else
// may change GL state behind its back.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/render_device.h"
#include "platform/gles/program_cache.h"
#include "platform/gles/slot_table.h"

namespace engine {
class Log;
}  // namespace engine

namespace platform::gles {

class GlDevice final : public engine::RenderDevice {
 public:
  static constexpr int kTextureUnits = 8;  // what every OpenGL ES 2 fragment stage has

  // Needs the context current; sets the state the cache starts from.
  explicit GlDevice(const engine::Log& log);
  ~GlDevice() override;
  // The driver's name for the GPU, as benchmark output shows it.
  std::string renderer() const;
  // Programs are loaded from and kept in `cache` from now on; null turns that off.
  void SetProgramCache(const ProgramCache* cache) { program_cache_ = cache; }
  GlDevice(const GlDevice&) = delete;
  GlDevice& operator=(const GlDevice&) = delete;

  engine::VertexBufferHandle CreateVertexBuffer(std::span<const float> vertices,
                                                engine::BufferUsage usage) override;
  void UpdateVertexBuffer(engine::VertexBufferHandle buffer,
                          std::span<const float> vertices) override;
  void DestroyVertexBuffer(engine::VertexBufferHandle buffer) override;
  engine::IndexBufferHandle CreateIndexBuffer(std::span<const std::uint16_t> indices,
                                              engine::BufferUsage usage) override;
  void UpdateIndexBuffer(engine::IndexBufferHandle buffer,
                         std::span<const std::uint16_t> indices) override;
  void DestroyIndexBuffer(engine::IndexBufferHandle buffer) override;

  engine::ProgramResult CreateProgram(const engine::ProgramSource& source) override;
  void DestroyProgram(engine::ProgramHandle program) override;
  void UseProgram(engine::ProgramHandle program) override;
  void SetUniform(int uniform, float value) override;
  void SetUniform(int uniform, engine::Vec2 value) override;
  void SetUniform(int uniform, engine::Vec3 value) override;
  void SetUniform(int uniform, engine::Color value) override;
  void SetUniform(int uniform, const engine::Matrix4& value) override;
  void SetSampler(int uniform, int unit) override;

  engine::TextureHandle CreateTexture(const engine::TextureDesc& desc,
                                      std::span<const std::uint8_t> rgba) override;
  void UpdateTexture(engine::TextureHandle texture, int x, int y, int width, int height,
                     std::span<const std::uint8_t> rgba) override;
  void DestroyTexture(engine::TextureHandle texture) override;
  void BindTexture(int unit, engine::TextureHandle texture) override;

  engine::RenderTargetHandle CreateRenderTarget(int width, int height, engine::TextureFilter filter,
                                                bool with_depth) override;
  engine::TextureHandle RenderTargetTexture(engine::RenderTargetHandle target) const override;
  void DestroyRenderTarget(engine::RenderTargetHandle target) override;
  void BindRenderTarget(engine::RenderTargetHandle target) override;

  void SetViewport(int x, int y, int width, int height) override;
  void Clear(engine::Color color, bool clear_depth) override;
  void SetBlendMode(engine::BlendMode mode) override;
  void SetDepthTest(bool enabled) override;
  void DrawIndexed(engine::VertexBufferHandle vertices, const engine::VertexLayout& layout,
                   engine::IndexBufferHandle indices, int first_index, int index_count) override;
  void ReadPixels(int x, int y, int width, int height, std::span<std::uint8_t> rgba) override;

  void Submit() override;
  void Finish() override;

  void BeginFrame() override { draw_calls_ = 0; }
  int draw_calls() const override { return draw_calls_; }

 private:
  struct Buffer {
    std::uint32_t name = 0;
    std::size_t capacity_bytes = 0;
    std::size_t size_bytes = 0;  // of the last write
    std::uint32_t usage = 0;
  };
  struct Program {
    std::uint32_t name = 0;
    std::vector<int> uniform_locations;
  };
  struct Texture {
    std::uint32_t name = 0;
    int width = 0, height = 0;
    bool owned_by_target = false;
    engine::TextureFormat format = engine::TextureFormat::kRgba8;
  };
  struct Target {
    std::uint32_t framebuffer = 0, depth = 0;
    engine::TextureHandle texture;
    int width = 0, height = 0;
  };

  // Compiles and links; 0 with the reason in `error` when that fails. A linked program's binary
  // goes to the cache.
  unsigned LinkProgram(const engine::ProgramSource& source, std::string& error);
  // Logs a misuse of the device (bad handle, index out of range) the first time only, so a
  // broken draw in a frame loop does not flood the log.
  void Misuse(const char* what);
  Buffer* FindBuffer(SlotTable<Buffer>& table, std::uint32_t id, const char* kind);
  void WriteBuffer(Buffer& buffer, std::uint32_t target, const void* data, std::size_t bytes);
  void BindArrayBuffer(std::uint32_t name);
  void BindElementBuffer(std::uint32_t name);
  // A texture upload binds on the active unit; the bindings draws rely on come back after.
  void BindForUpload(std::uint32_t name);
  void RestoreActiveUnit();
  int UniformLocation(int uniform);

  const engine::Log* log_;
  const ProgramCache* program_cache_ = nullptr;
  bool npot_repeat_ = false;
  bool flush_on_submit_ = false;  // only a software rasterizer gains from a flush mid-frame
  bool warned_misuse_ = false;
  bool warned_npot_ = false;

  SlotTable<Buffer> vertex_buffers_;
  SlotTable<Buffer> index_buffers_;
  SlotTable<Program> programs_;
  SlotTable<Texture> textures_;
  SlotTable<Target> targets_;

  const Program* current_program_ = nullptr;
  std::uint32_t current_program_id_ = 0;
  std::uint32_t array_buffer_ = 0, element_buffer_ = 0;
  std::uint32_t enabled_attributes_ = 0;  // one bit a location
  std::array<std::uint32_t, kTextureUnits> unit_textures_{};
  int active_unit_ = 0;
  engine::BlendMode blend_ = engine::BlendMode::kOpaque;
  bool depth_test_ = false;
  std::uint32_t framebuffer_ = 0;
  int draw_calls_ = 0;
};

}  // namespace platform::gles
