#include "engine/render/sprite_pass.h"

#include <algorithm>

#include "engine/render/shaders.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/view_math.h"

namespace engine {
namespace {

constexpr int kFloatsPerVertex = 9;  // position, uv, colour
const VertexLayout kSpriteLayout{kFloatsPerVertex, 3, {{{0, 3, 0}, {1, 2, 3}, {2, 4, 5}}}};

Color Times(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

SpritePass::SpritePass(RenderDevice& device, RenderResources& resources)
    : device_(&device), resources_(&resources) {
  items_.reserve(256);
  vertices_.reserve(256 * 4 * kFloatsPerVertex);
  indices_.reserve(256 * 6);
  vertex_buffer_ = device.CreateVertexBuffer({}, BufferUsage::kDynamic);
  index_buffer_ = device.CreateIndexBuffer({}, BufferUsage::kDynamic);
}

SpritePass::~SpritePass() {
  device_->DestroyProgram(program_);
  device_->DestroyVertexBuffer(vertex_buffer_);
  device_->DestroyIndexBuffer(index_buffer_);
}

void SpritePass::Add(const SpriteRenderer& sprite, Vec3 position, Quat rotation, Vec3 scale) {
  if (static_cast<int>(items_.size()) >= kMaxSprites)
    return;
  const Vec3 half_right = rotation.Rotate({sprite.size.x * 0.5f * scale.x, 0, 0});
  const Vec3 half_up = rotation.Rotate({0, sprite.size.y * 0.5f * scale.y, 0});
  Item item{&sprite,
            {position - half_right - half_up, position + half_right - half_up,
             position + half_right + half_up, position - half_right + half_up},
            position,
            (half_right + half_up).Length(),
            0,
            sprite.material && sprite.material->shader() == "additive",
            static_cast<int>(items_.size())};
  items_.push_back(item);
}

void SpritePass::Draw(const Matrix4& view_projection, Vec3 camera_position, Vec3 forward,
                      const Assets& assets) {
  drawn_ = 0;
  draws_ = 0;
  // Made when sprites first show up: scenes without any start sooner.
  if (!program_tried_) {
    program_tried_ = true;
    program_ = device_->CreateProgram(shaders::Sprite()).program;
  }
  if (!program_)
    return;
  std::erase_if(items_, [&](const Item& item) {
    return !SphereInView(view_projection, item.centre, item.radius);
  });
  for (Item& item : items_)
    item.depth = Dot(item.centre - camera_position, forward);
  // Back to front within each sorting order, so every sprite blends over what lies behind it;
  // tree order between equals. (A stable sort would take a buffer from the heap every frame.)
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.sprite->sorting_order != b.sprite->sorting_order)
      return a.sprite->sorting_order < b.sprite->sorting_order;
    if (a.depth != b.depth)
      return a.depth > b.depth;
    return a.order < b.order;
  });
  if (items_.empty())
    return;

  vertices_.clear();
  indices_.clear();
  for (const Item& item : items_) {
    const SpriteRenderer& sprite = *item.sprite;
    const Color tint =
        sprite.material
            ? Times(sprite.color, sprite.material->GetColor(
                                      "_Color", sprite.material->GetColor("color", Color{})))
            : sprite.color;
    const Vec2 uv0 = sprite.sprite->uv_min, uv1 = sprite.sprite->uv_max;
    const Vec2 uvs[4] = {uv0, {uv1.x, uv0.y}, uv1, {uv0.x, uv1.y}};
    const auto base = static_cast<std::uint16_t>(vertices_.size() / kFloatsPerVertex);
    for (int corner = 0; corner < 4; ++corner) {
      const Vec3 p = item.corners[corner];
      vertices_.insert(vertices_.end(), {p.x, p.y, p.z, uvs[corner].x, uvs[corner].y, tint.r,
                                         tint.g, tint.b, tint.a});
    }
    for (int i : {0, 1, 2, 0, 2, 3})
      indices_.push_back(static_cast<std::uint16_t>(base + i));
  }
  device_->UpdateVertexBuffer(vertex_buffer_, vertices_);
  device_->UpdateIndexBuffer(index_buffer_, indices_);
  device_->UseProgram(program_);
  device_->SetUniform(shaders::kSpriteViewProjection, view_projection);
  device_->SetSampler(shaders::kSpriteTexture, 0);

  // Runs of sprites with the same texture and blend become one draw each.
  TextureHandle run_texture = resources_->Texture(items_.front().sprite->sprite->texture, assets);
  bool run_additive = items_.front().additive;
  int run_start = 0;
  for (std::size_t i = 1; i <= items_.size(); ++i) {
    TextureHandle texture{};
    bool additive = false;
    if (i < items_.size()) {
      texture = resources_->Texture(items_[i].sprite->sprite->texture, assets);
      additive = items_[i].additive;
      if (texture == run_texture && additive == run_additive)
        continue;
    }
    const int end = static_cast<int>(i) * 6;
    Flush(run_texture, run_additive, run_start, end - run_start);
    run_texture = texture;
    run_additive = additive;
    run_start = end;
  }
  device_->SetBlendMode(BlendMode::kOpaque);
  drawn_ = static_cast<int>(items_.size());
}

void SpritePass::Flush(TextureHandle texture, bool additive, int first_index, int index_count) {
  device_->SetBlendMode(additive ? BlendMode::kAdditive : BlendMode::kAlpha);
  device_->BindTexture(0, texture);
  device_->DrawIndexed(vertex_buffer_, kSpriteLayout, index_buffer_, first_index, index_count);
  ++draws_;
}

}  // namespace engine
