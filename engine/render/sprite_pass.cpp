/*
 * Turns the sprites gathered by Add into one vertex and one index buffer a frame and draws them in
 * as few calls as their order allows. A frame goes Clear, Add for each sprite, then Draw, which
 * culls, sorts, writes the quads and hands runs of like sprites to Flush. PartsOf keeps the
 * visible parts of each picture between frames, so the texels are scanned only when a sprite is
 * new to the table.
 */
#include "engine/render/sprite_pass.h"

#include <algorithm>

#include "engine/render/shaders.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_image.h"
#include "engine/render/view_math.h"

namespace engine {
namespace {

constexpr int kFloatsPerVertex = 9;  // position, uv, colour
constexpr int kMaxVertices = 65535;  // what 16-bit indices address
// Stands in for an outline when the picture is not at hand or its parts would not fit; PartsOf
// returns it by reference, so it has to outlive the call.
const std::vector<SpritePart> kWhole{{{0, 0}, {1, 1}}};
const std::vector<SpritePart> kNone;
// Each entry is attribute, float count and offset, in the order of Sprite()'s attribute list:
// position at 0, uv at 3, colour at 5, which ends at 9.
const VertexLayout kSpriteLayout{kFloatsPerVertex, 3, {{{0, 3, 0}, {1, 2, 3}, {2, 4, 5}}}};

Color Times(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

SpritePass::SpritePass(RenderDevice& device, RenderResources& resources)
    : device_(&device), resources_(&resources) {
  // The reserved sizes spare the heap in ordinary frames. The capacity of outlines_ is also its
  // limit: PartsOf empties the table on reaching it.
  items_.reserve(256);
  outlines_.reserve(64);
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

// Keeps a pointer to the renderer, not a copy, so it must stay alive, with its sprite set, until
// Draw is done. Sprites past kMaxSprites are dropped.
void SpritePass::Add(const SpriteRenderer& sprite, Vec3 position, Quat rotation, Vec3 scale) {
  if (static_cast<int>(items_.size()) >= kMaxSprites)
    return;
  const Vec3 half_right = rotation.Rotate({sprite.size.x * 0.5f * scale.x, 0, 0});
  const Vec3 half_up = rotation.Rotate({0, sprite.size.y * 0.5f * scale.y, 0});
  // The radius is half the quad's diagonal, enough for a sphere around it at any rotation: a 3 by
  // 4 sprite has halves 1.5 and 2, so 2.5.
  Item item{&sprite,
            {position - half_right - half_up, position + half_right - half_up,
             position + half_right + half_up, position - half_right + half_up},
            position,
            (half_right + half_up).Length(),
            0,
            sprite.material && sprite.material->shader() == "additive",
            static_cast<int>(items_.size()),
            0};
  items_.push_back(item);
}

void SpritePass::Draw(const Matrix4& view_projection, Vec3 camera_position, Vec3 forward,
                      const Assets& assets) {
  drawn_ = 0;
  draws_ = 0;
  // Made when sprites first show up: scenes without any start sooner.
  if (!program_tried_) {
    // Set before the attempt, so a program that fails to build is not tried again every frame.
    program_tried_ = true;
    program_ = device_->CreateProgram(shaders::Sprite()).program;
  }
  if (!program_)
    return;
  // Outlines are worked out for every sprite there is, in view or not: one that drifts into view
  // later then takes no memory.
  for (const Item& item : items_)
    PartsOf(*item.sprite->sprite, assets);
  // Sprites out of view leave the list itself, so drawing from another camera needs a fresh Clear
  // and Add first.
  std::erase_if(items_, [&](const Item& item) {
    return !SphereInView(view_projection, item.centre, item.radius);
  });
  // Depth is measured along the view direction, not as straight distance, so sprites in a plane
  // facing the camera tie and fall back to tree order.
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
  for (Item& item : items_) {
    const SpriteRenderer& sprite = *item.sprite;
    const Color tint =
        sprite.material
            ? Times(sprite.color, sprite.material->GetColor(
                                      "_Color", sprite.material->GetColor("color", Color{})))
            : sprite.color;
    const Vec2 uv0 = sprite.sprite->uv_min, uv1 = sprite.sprite->uv_max;
    const std::vector<SpritePart>* parts = &PartsOf(*sprite.sprite, assets);
    int vertex_count = static_cast<int>(vertices_.size()) / kFloatsPerVertex;
    // When the parts would overrun the 16-bit indices the sprite falls back to its whole quad, and
    // if even four vertices do not fit, to nothing. This also keeps base + 3 below from wrapping
    // around.
    if (vertex_count + 4 * static_cast<int>(parts->size()) > kMaxVertices)
      parts = &kWhole;
    if (vertex_count + 4 > kMaxVertices)
      parts = &kNone;
    // Taken before the parts are written: the next sprite's first index is where this one's
    // indices end, even if it has none.
    item.first_index = static_cast<int>(indices_.size());
    // A part's corners in the world and in the texture, each a blend of the sprite's corners.
    const Vec3 origin = item.corners[0];
    const Vec3 across = item.corners[1] - origin, up = item.corners[3] - origin;
    for (const SpritePart& part : *parts) {
      const Vec2 at[4] = {part.min, {part.max.x, part.min.y}, part.max, {part.min.x, part.max.y}};
      const auto base = static_cast<std::uint16_t>(vertex_count);
      for (const Vec2 t : at) {
        const Vec3 p = origin + across * t.x + up * t.y;
        // The part's place in the sprite's square is mapped into its share of the texture: with u
        // from 0.5 to 1, t.x = 0.25 gives 0.625.
        const Vec2 uv{uv0.x + (uv1.x - uv0.x) * t.x, uv0.y + (uv1.y - uv0.y) * t.y};
        vertices_.insert(vertices_.end(),
                         {p.x, p.y, p.z, uv.x, uv.y, tint.r, tint.g, tint.b, tint.a});
      }
      for (int i : {0, 1, 2, 0, 2, 3})
        indices_.push_back(static_cast<std::uint16_t>(base + i));
      vertex_count += 4;
    }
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
  // Runs one step past the last sprite so that the final run is flushed too. With first indices 0,
  // 6 and 12, 18 indices in all and textures A, A, B, the draws cover 0 to 12 and 12 to 18.
  for (std::size_t i = 1; i <= items_.size(); ++i) {
    TextureHandle texture{};
    bool additive = false;
    if (i < items_.size()) {
      texture = resources_->Texture(items_[i].sprite->sprite->texture, assets);
      additive = items_[i].additive;
      if (texture == run_texture && additive == run_additive)
        continue;
    }
    const int end = i < items_.size() ? items_[i].first_index : static_cast<int>(indices_.size());
    Flush(run_texture, run_additive, run_start, end - run_start);
    run_texture = texture;
    run_additive = additive;
    run_start = end;
  }
  device_->SetBlendMode(BlendMode::kOpaque);
  drawn_ = static_cast<int>(items_.size());
}

// The address alone does not identify a sprite, since a new one may take a freed one's place, so
// texture and uv are compared as well. The reference is good only until a later call empties the
// table.
const std::vector<SpritePart>& SpritePass::PartsOf(const Sprite& sprite, const Assets& assets) {
  for (const Outline& outline : outlines_) {
    if (outline.sprite == &sprite && outline.texture == sprite.texture &&
        outline.uv_min == sprite.uv_min && outline.uv_max == sprite.uv_max)
      return outline.parts;
  }
  // A missing picture is not recorded, so the sprite gets its outline once the assets hold the
  // image.
  const auto image = assets.Find<const TextureImage>(sprite.texture);
  if (!image)
    return kWhole;
  // Sprites come from the scene's art, a few dozen at most: the table stays small.
  if (outlines_.size() == outlines_.capacity())
    outlines_.clear();
  outlines_.push_back({&sprite, sprite.texture, sprite.uv_min, sprite.uv_max,
                       VisibleParts(*image, sprite.uv_min, sprite.uv_max)});
  return outlines_.back().parts;
}

// A run can be empty, as when its sprites' pictures are wholly transparent; it then costs no draw.
void SpritePass::Flush(TextureHandle texture, bool additive, int first_index, int index_count) {
  if (index_count <= 0)
    return;
  device_->SetBlendMode(additive ? BlendMode::kAdditive : BlendMode::kAlpha);
  device_->BindTexture(0, texture);
  device_->DrawIndexed(vertex_buffer_, kSpriteLayout, index_buffer_, first_index, index_count);
  ++draws_;
}

}  // namespace engine
