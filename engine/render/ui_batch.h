// Collects interface triangles (position in pixels, texture coordinates, colour) into one
// dynamic buffer and draws them in as few calls as the changes of texture and blend allow.
// Triangles without a texture are plain fills, drawn by a program that reads none; when every
// corner is opaque they replace what is under them instead of blending with it.
//
// A shape joins the latest run of its own kind when no shape added since that run overlaps it,
// so panels and the captions on them, in the interface's usual alternation, become one run of
// fills and one of text rather than a draw each; what overlaps keeps its order.
#pragma once

#include <array>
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
  // Runs kept open at once; one more draws what is pending.
  static constexpr int kMaxRuns = 32;

  explicit UiBatch(RenderDevice& device);
  ~UiBatch();
  UiBatch(const UiBatch&) = delete;
  UiBatch& operator=(const UiBatch&) = delete;

  // Called before the pending runs are drawn (uploads the glyph atlas's new glyphs, say).
  void SetBeforeDraw(std::function<void()> before_draw) { before_draw_ = std::move(before_draw); }

  // Starts a frame's interface on the bound target, `width` x `height` pixels: `textured` draws
  // the triangles that sample a texture, `solid` the plain fills.
  void Begin(ProgramHandle textured, ProgramHandle solid, int width, int height);
  // Triangles that sample `texture` (none: a plain fill in the vertices' colour), blended by
  // alpha unless `blend` says otherwise.
  void AddQuad(TextureHandle texture, const UiVertex& bottom_left, const UiVertex& bottom_right,
               const UiVertex& top_right, const UiVertex& top_left,
               BlendMode blend = BlendMode::kAlpha);
  // A fan (0, i, i + 1) of `count` vertices.
  void AddFan(TextureHandle texture, const UiVertex* vertices, int count,
              BlendMode blend = BlendMode::kAlpha);
  // Draws whatever is pending.
  void Flush();
  int draws() const { return draws_; }

 private:
  struct Bounds {
    Vec2 low, high;
    bool Overlaps(const Bounds& other) const {
      return low.x < other.high.x && other.low.x < high.x && low.y < other.high.y &&
             other.low.y < high.y;
    }
  };
  struct Run {
    TextureHandle texture;
    BlendMode blend = BlendMode::kAlpha;
    std::vector<std::uint16_t> indices;
    std::vector<Bounds> shapes;
  };
  // The run a shape of this kind and extent joins, opened when none can take it.
  Run& RunFor(TextureHandle texture, BlendMode blend, const Bounds& bounds);

  RenderDevice* device_;
  std::function<void()> before_draw_;
  ProgramHandle textured_program_, solid_program_;
  int width_ = 1, height_ = 1;
  std::array<Run, kMaxRuns> runs_;
  int run_count_ = 0;
  std::vector<float> vertices_;
  std::vector<std::uint16_t> indices_;  // the runs' indices one after another, as drawn
  int vertex_count_ = 0;
  VertexBufferHandle vertex_buffer_;
  IndexBufferHandle index_buffer_;
  int draws_ = 0;
};

}  // namespace engine
