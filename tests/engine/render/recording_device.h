// A render device that draws nothing and remembers what it was asked: buffers' contents,
// textures, programs and every draw with the state it was made in.
#pragma once

#include <map>
#include <vector>

#include "engine/render/render_device.h"

namespace engine::testing {

// Setters store the current state and DrawIndexed copies it into a Draw together with the buffers'
// contents, so a test can inspect a frame after it has ended. One counter issues the ids of
// buffers, programs, textures and targets alike: no two resources share an id, and 0 is never
// issued, which leaves it free to mean nothing bound or, for a target, the window.
class RecordingDevice final : public RenderDevice {
 public:
  struct Draw {
    std::uint32_t program = 0;
    std::uint32_t texture = 0;  // bound to unit 0
    std::uint32_t target = 0;
    std::uint32_t vertex_buffer = 0;
    BlendMode blend = BlendMode::kOpaque;
    bool depth_test = false;
    int first_index = 0, index_count = 0;
    VertexLayout layout;
    std::vector<float> vertices;  // the buffer's contents at the time of the draw
    std::vector<std::uint16_t> indices;
  };
  struct Texture {
    TextureDesc desc;
    std::vector<std::uint8_t> rgba;
    int updates = 0;
  };

  VertexBufferHandle CreateVertexBuffer(std::span<const float> v, BufferUsage) override {
    vertex_buffers_[++next_] = {v.begin(), v.end()};
    return {next_};
  }
  // Replaces the whole contents, so the buffer may grow or shrink with each update.
  void UpdateVertexBuffer(VertexBufferHandle b, std::span<const float> v) override {
    vertex_buffers_[b.id].assign(v.begin(), v.end());
  }
  void DestroyVertexBuffer(VertexBufferHandle b) override { vertex_buffers_.erase(b.id); }
  IndexBufferHandle CreateIndexBuffer(std::span<const std::uint16_t> i, BufferUsage) override {
    index_buffers_[++next_] = {i.begin(), i.end()};
    return {next_};
  }
  void UpdateIndexBuffer(IndexBufferHandle b, std::span<const std::uint16_t> i) override {
    index_buffers_[b.id].assign(i.begin(), i.end());
  }
  void DestroyIndexBuffer(IndexBufferHandle b) override { index_buffers_.erase(b.id); }

  ProgramResult CreateProgram(const ProgramSource& source) override {
    sources.push_back(source);
    program_ids.push_back(++next_);
    return {{next_}, {}};
  }
  // Leaves sources and program_ids as they are, which keeps the two lists paired by index.
  void DestroyProgram(ProgramHandle) override {}
  void UseProgram(ProgramHandle p) override { program_ = p.id; }
  void SetUniform(int, float) override {}
  void SetUniform(int, Vec2) override {}
  void SetUniform(int, Vec3) override {}
  void SetUniform(int, Color) override {}
  void SetUniform(int, const Matrix4&) override {}
  void SetSampler(int, int) override {}

  TextureHandle CreateTexture(const TextureDesc& desc,
                              std::span<const std::uint8_t> rgba) override {
    Texture& t = textures[++next_];
    t.desc = desc;
    // Pixels start at zero, which is what a render target's texture keeps, as it is created with
    // an empty span. Data that is given must not be longer than width * height * bytes per pixel:
    // 4 by 2 at two bytes is 16.
    t.rgba.assign(static_cast<std::size_t>(desc.width) * desc.height * BytesPerPixel(desc.format),
                  0);
    if (!rgba.empty())
      std::copy(rgba.begin(), rgba.end(), t.rgba.begin());
    return {next_};
  }
  void UpdateTexture(TextureHandle h, int x, int y, int w, int height,
                     std::span<const std::uint8_t> rgba) override {
    Texture& t = textures[h.id];
    ++t.updates;
    const int bytes = BytesPerPixel(t.desc.format);
    // Source rows are packed w pixels wide while the texture's rows are desc.width apart, so each
    // row is copied separately. With a texture 8 wide at two bytes a pixel, row 0 of an update at
    // (3, 1) starts at byte (1 * 8 + 3) * 2 = 22. The region must lie inside the texture.
    for (int row = 0; row < height; ++row) {
      std::copy_n(
          rgba.begin() + static_cast<std::ptrdiff_t>(row) * w * bytes, w * bytes,
          t.rgba.begin() + (static_cast<std::ptrdiff_t>(y + row) * t.desc.width + x) * bytes);
    }
  }
  void DestroyTexture(TextureHandle h) override { textures.erase(h.id); }
  void BindTexture(int unit, TextureHandle t) override {
    if (unit == 0)
      texture_ = t.id;
  }

  RenderTargetHandle CreateRenderTarget(int w, int h, TextureFilter filter, bool) override {
    const std::uint32_t texture = CreateTexture({w, h, filter, TextureWrap::kClamp}, {}).id;
    // The texture has taken its id by now, so the target's id is the one after it.
    targets[++next_] = texture;
    return {next_};
  }
  TextureHandle RenderTargetTexture(RenderTargetHandle t) const override {
    // A lookup that adds no entry, as the method is const; an unknown target gives handle 0.
    auto found = targets.find(t.id);
    return {found == targets.end() ? 0u : found->second};
  }
  void DestroyRenderTarget(RenderTargetHandle t) override { targets.erase(t.id); }
  void BindRenderTarget(RenderTargetHandle t) override { target_ = t.id; }

  void SetViewport(int, int, int w, int h) override { viewport = {w, h}; }
  void Clear(Color, bool) override { ++clears; }
  void SetBlendMode(BlendMode mode) override { blend_ = mode; }
  void SetDepthTest(bool on) override { depth_ = on; }
  void DrawIndexed(VertexBufferHandle v, const VertexLayout& layout, IndexBufferHandle i, int first,
                   int count) override {
    // Counted before the early return, so draw_calls() is right with recording off too.
    ++draw_calls_;
    if (!record)
      return;
    // The vertices and indices are copied, so a buffer refilled later in the frame does not alter
    // earlier draws.
    draws.push_back({program_, texture_, target_, v.id, blend_, depth_, first, count, layout,
                     vertex_buffers_[v.id], index_buffers_[i.id]});
  }
  void ReadPixels(int, int, int, int, std::span<std::uint8_t>) override {}
  void Submit() override {
    if (record)
      submitted_after.push_back(draw_calls_);
  }
  void Finish() override {}
  // Clears only what belongs to one frame. Bound program, texture, target, blend mode and depth
  // test carry over, as do the resources, the viewport and the count of clears.
  void BeginFrame() override {
    draw_calls_ = 0;
    draws.clear();
    submitted_after.clear();
  }
  int draw_calls() const override { return draw_calls_; }

  // Off: draws are only counted (the copies would be the only allocations of a frame).
  bool record = true;
  std::vector<Draw> draws;           // of the frame since BeginFrame
  std::vector<int> submitted_after;  // the draws made before each submit, since BeginFrame
  std::vector<ProgramSource> sources;
  std::vector<std::uint32_t> program_ids;  // of each source, in order
  std::map<std::uint32_t, Texture> textures;
  std::map<std::uint32_t, std::uint32_t> targets;  // target -> its texture
  std::pair<int, int> viewport;
  int clears = 0;

 private:
  std::uint32_t next_ = 0;
  std::uint32_t program_ = 0, texture_ = 0, target_ = 0;
  BlendMode blend_ = BlendMode::kOpaque;
  bool depth_ = false;
  int draw_calls_ = 0;
  std::map<std::uint32_t, std::vector<float>> vertex_buffers_;
  std::map<std::uint32_t, std::vector<std::uint16_t>> index_buffers_;
};

}  // namespace engine::testing
