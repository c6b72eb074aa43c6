// Collects interface triangles (position in pixels, texture coordinates, colour) into one
// dynamic buffer and draws them in as few calls as the texture changes allow.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/render_device.h"

namespace engine {

struct UiVertex {
  Vec2 position;  // pixels of the target, y up
  Vec2 uv;
  Color color;
};

class UiBatch {
 public:
  // Vertices one draw can address with 16-bit indices.
  static constexpr int kMaxVertices = 65535;

  explicit UiBatch(RenderDevice& device);
  ~UiBatch();
  UiBatch(const UiBatch&) = delete;
  UiBatch& operator=(const UiBatch&) = delete;

  // Called before every draw of the batch (uploads the glyph atlas's new glyphs, say).
  void SetBeforeDraw(std::function<void()> before_draw) { before_draw_ = std::move(before_draw); }

  // Starts a frame's interface on the bound target, `width` x `height` pixels.
  void Begin(ProgramHandle program, int width, int height);
  // Triangles that sample `texture`; a change of texture draws what came before.
  void AddQuad(TextureHandle texture, const UiVertex& bottom_left, const UiVertex& bottom_right,
               const UiVertex& top_right, const UiVertex& top_left);
  // A fan (0, i, i + 1) of `count` vertices.
  void AddFan(TextureHandle texture, const UiVertex* vertices, int count);
  // Draws whatever is pending.
  void Flush();
  int draws() const { return draws_; }

 private:
  void Prepare(TextureHandle texture, int vertex_count);

  RenderDevice* device_;
  std::function<void()> before_draw_;
  ProgramHandle program_;
  int width_ = 1, height_ = 1;
  TextureHandle texture_;
  std::vector<float> vertices_;
  std::vector<std::uint16_t> indices_;
  int vertex_count_ = 0;
  VertexBufferHandle vertex_buffer_;
  IndexBufferHandle index_buffer_;
  int draws_ = 0;
};

}  // namespace engine
