/*
 * Collects interface shapes and draws them in few calls without changing what covers what. Begin
 * sets the programs and target size, AddQuad and AddFan append vertices and file their indices
 * under a run of one texture and blend, and Flush uploads the lot and draws the runs in order. A
 * flush also happens midway when the vertices or runs are full, so the caller has to call Flush
 * for whatever remains at the end.
 */
#include "engine/render/ui_batch.h"

#include <algorithm>

#include "engine/render/shaders.h"

namespace engine {
namespace {

constexpr int kFloatsPerVertex = 8;
const VertexLayout kUiLayout{kFloatsPerVertex, 3, {{{0, 2, 0}, {1, 2, 2}, {2, 4, 4}}}};
// Reads the same eight-float vertices as kUiLayout but skips the uv at floats 2 and 3, so both
// programs share one buffer.
const VertexLayout kSolidLayout{kFloatsPerVertex, 2, {{{0, 2, 0}, {1, 4, 4}}}};

}  // namespace

UiBatch::UiBatch(RenderDevice& device) : device_(&device) {
  // Room for a busy screen from the start; the buffers only grow past it.
  vertices_.reserve(4096 * kFloatsPerVertex);
  indices_.reserve(6144);
  for (Run& run : runs_) {
    run.indices.reserve(1024);
    run.shapes.reserve(256);
  }
  vertex_buffer_ = device.CreateVertexBuffer({}, BufferUsage::kDynamic);
  index_buffer_ = device.CreateIndexBuffer({}, BufferUsage::kDynamic);
}

UiBatch::~UiBatch() {
  device_->DestroyVertexBuffer(vertex_buffer_);
  device_->DestroyIndexBuffer(index_buffer_);
}

// Shapes not yet flushed are discarded. A size of zero or less becomes 1, as the shaders divide by
// it.
void UiBatch::Begin(ProgramHandle textured, ProgramHandle solid, int width, int height) {
  textured_program_ = textured;
  solid_program_ = solid;
  width_ = width > 0 ? width : 1;
  height_ = height > 0 ? height : 1;
  vertices_.clear();
  vertex_count_ = 0;
  run_count_ = 0;
  draws_ = 0;
}

// Searches from the newest run back for one that matches, stopping at a run with a shape the new
// one overlaps. With runs A then B, a new A shape clear of B's shapes joins the first run; one
// that overlaps B opens a third. Overlap within the matching run does no harm, since later indices
// draw later.
UiBatch::Run& UiBatch::RunFor(TextureHandle texture, BlendMode blend, const Bounds& bounds) {
  for (int i = run_count_ - 1; i >= 0; --i) {
    Run& run = runs_[static_cast<std::size_t>(i)];
    if (run.texture == texture && run.blend == blend)
      return run;
    // Drawn before this run, the shape would go under what it should cover.
    if (std::any_of(run.shapes.begin(), run.shapes.end(),
                    [&](const Bounds& shape) { return shape.Overlaps(bounds); }))
      break;
  }
  if (run_count_ == kMaxRuns)
    Flush();
  Run& run = runs_[static_cast<std::size_t>(run_count_++)];
  run.texture = texture;
  run.blend = blend;
  run.indices.clear();
  run.shapes.clear();
  return run;
}

void UiBatch::AddQuad(TextureHandle texture, const UiVertex& bottom_left,
                      const UiVertex& bottom_right, const UiVertex& top_right,
                      const UiVertex& top_left, BlendMode blend) {
  const UiVertex corners[] = {bottom_left, bottom_right, top_right, top_left};
  AddFan(texture, corners, 4, blend);
}

// The triangles share vertex 0, so the outline should be convex with its corners in order: five
// corners give 0-1-2, 0-2-3 and 0-3-4. Fewer than three are ignored.
void UiBatch::AddFan(TextureHandle texture, const UiVertex* vertices, int count, BlendMode blend) {
  if (count < 3)
    return;
  Bounds bounds{vertices[0].position, vertices[0].position};
  bool opaque = true;
  for (int i = 0; i < count; ++i) {
    const Vec2 p = vertices[i].position;
    bounds.low = {std::min(bounds.low.x, p.x), std::min(bounds.low.y, p.y)};
    bounds.high = {std::max(bounds.high.x, p.x), std::max(bounds.high.y, p.y)};
    opaque = opaque && vertices[i].color.a >= 1;
  }
  // A plain fill with opaque corners is opaque at every pixel between them: blending would
  // change nothing.
  if (!texture && blend == BlendMode::kAlpha && opaque)
    blend = BlendMode::kOpaque;
  if (vertex_count_ + count > kMaxVertices)
    Flush();
  Run& run = RunFor(texture, blend, bounds);
  run.shapes.push_back(bounds);
  // Read only after RunFor, which may flush and set the vertex count back to zero; an earlier
  // value would point past this shape's vertices.
  const auto base = static_cast<std::uint16_t>(vertex_count_);
  for (int i = 0; i < count; ++i) {
    const UiVertex& v = vertices[i];
    vertices_.insert(vertices_.end(), {v.position.x, v.position.y, v.uv.x, v.uv.y, v.color.r,
                                       v.color.g, v.color.b, v.color.a});
  }
  for (int i = 1; i + 1 < count; ++i) {
    run.indices.push_back(base);
    run.indices.push_back(static_cast<std::uint16_t>(base + i));
    run.indices.push_back(static_cast<std::uint16_t>(base + i + 1));
  }
  vertex_count_ += count;
}

// With no runs it returns before the before_draw_ callback, which is thus called only when
// something is about to be drawn.
void UiBatch::Flush() {
  if (run_count_ == 0)
    return;
  if (before_draw_)
    before_draw_();
  indices_.clear();
  for (int i = 0; i < run_count_; ++i) {
    const Run& run = runs_[static_cast<std::size_t>(i)];
    indices_.insert(indices_.end(), run.indices.begin(), run.indices.end());
  }
  device_->UpdateVertexBuffer(vertex_buffer_, vertices_);
  device_->UpdateIndexBuffer(index_buffer_, indices_);
  const Vec2 screen{static_cast<float>(width_), static_cast<float>(height_)};
  // Runs lie end to end in the index buffer: counts of 6 and 12 draw from 0 and from 6.
  int first = 0;
  for (int i = 0; i < run_count_; ++i) {
    const Run& run = runs_[static_cast<std::size_t>(i)];
    const int count = static_cast<int>(run.indices.size());
    device_->SetBlendMode(run.blend);
    if (run.texture) {
      device_->UseProgram(textured_program_);
      device_->SetUniform(shaders::kUiScreen, screen);
      device_->BindTexture(0, run.texture);
      device_->SetSampler(shaders::kUiTexture, 0);
    } else {
      device_->UseProgram(solid_program_);
      device_->SetUniform(shaders::kUiSolidScreen, screen);
    }
    device_->DrawIndexed(vertex_buffer_, run.texture ? kUiLayout : kSolidLayout, index_buffer_,
                         first, count);
    first += count;
    ++draws_;
  }
  // Programs, size and the draw count stay, so adding can go on after a midway flush and draws_
  // counts from Begin.
  vertices_.clear();
  vertex_count_ = 0;
  run_count_ = 0;
}

}  // namespace engine
