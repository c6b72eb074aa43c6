/*
 * Gathers fans and quads in CPU arrays and turns them into one indexed draw when the texture
 * changes, the 16-bit index range runs out or the owner calls Flush. Begin must come first, as it
 * sets the program and size that Flush uses, and a last Flush must follow the final shape.
 */
#include "engine/render/ui_batch.h"

#include "engine/render/shaders.h"

namespace engine {
namespace {

constexpr int kFloatsPerVertex = 8;
// Attribute index, float count and first float: position at 0, texture coordinate at 2, colour at
// 4, eight floats in all.
const VertexLayout kUiLayout{kFloatsPerVertex, 3, {{{0, 2, 0}, {1, 2, 2}, {2, 4, 4}}}};

}  // namespace

UiBatch::UiBatch(RenderDevice& device) : device_(&device) {
  // Room for a busy screen from the start; the buffers only grow past it.
  vertices_.reserve(4096 * kFloatsPerVertex);
  indices_.reserve(6144);
  vertex_buffer_ = device.CreateVertexBuffer({}, BufferUsage::kDynamic);
  index_buffer_ = device.CreateIndexBuffer({}, BufferUsage::kDynamic);
}

UiBatch::~UiBatch() {
  device_->DestroyVertexBuffer(vertex_buffer_);
  device_->DestroyIndexBuffer(index_buffer_);
}

void UiBatch::Begin(ProgramHandle program, int width, int height) {
  program_ = program;
  width_ = width > 0 ? width : 1;
  height_ = height > 0 ? height : 1;
  vertices_.clear();
  indices_.clear();
  vertex_count_ = 0;
  texture_ = {};
  draws_ = 0;
}

void UiBatch::Prepare(TextureHandle texture, int vertex_count) {
  // A new texture needs no draw while nothing is pending. With 65530 vertices waiting, a fan of 6
  // would pass the limit, so the batch is drawn and numbering restarts at 0.
  if ((texture != texture_ && !indices_.empty()) || vertex_count_ + vertex_count > kMaxVertices)
    Flush();
  texture_ = texture;
}

void UiBatch::AddQuad(TextureHandle texture, const UiVertex& bottom_left,
                      const UiVertex& bottom_right, const UiVertex& top_right,
                      const UiVertex& top_left) {
  const UiVertex corners[] = {bottom_left, bottom_right, top_right, top_left};
  AddFan(texture, corners, 4);
}

void UiBatch::AddFan(TextureHandle texture, const UiVertex* vertices, int count) {
  if (count < 3)
    return;
  Prepare(texture, count);
  // Read after Prepare, whose flush may have set the count back to 0.
  const auto base = static_cast<std::uint16_t>(vertex_count_);
  for (int i = 0; i < count; ++i) {
    const UiVertex& v = vertices[i];
    vertices_.insert(vertices_.end(), {v.position.x, v.position.y, v.uv.x, v.uv.y, v.color.r,
                                       v.color.g, v.color.b, v.color.a});
  }
  // Four vertices give the triangles 0, 1, 2 and 0, 2, 3.
  for (int i = 1; i + 1 < count; ++i) {
    indices_.push_back(base);
    indices_.push_back(static_cast<std::uint16_t>(base + i));
    indices_.push_back(static_cast<std::uint16_t>(base + i + 1));
  }
  vertex_count_ += count;
}

void UiBatch::Flush() {
  if (indices_.empty())
    return;
  // Runs before the texture is bound and drawn, so texels uploaded by the hook are there for this
  // draw.
  if (before_draw_)
    before_draw_();
  device_->UpdateVertexBuffer(vertex_buffer_, vertices_);
  device_->UpdateIndexBuffer(index_buffer_, indices_);
  device_->UseProgram(program_);
  device_->SetUniform(shaders::kUiScreen,
                      Vec2{static_cast<float>(width_), static_cast<float>(height_)});
  device_->BindTexture(0, texture_);
  device_->SetSampler(shaders::kUiTexture, 0);
  device_->DrawIndexed(vertex_buffer_, kUiLayout, index_buffer_, 0,
                       static_cast<int>(indices_.size()));
  ++draws_;
  vertices_.clear();
  indices_.clear();
  vertex_count_ = 0;
}

}  // namespace engine
