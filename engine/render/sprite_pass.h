// Draws the frame's sprites (see sprite_renderer.h) back to front from one dynamic buffer: the
// quads are placed in the world here, on the processor, so consecutive sprites that share a
// texture and a blend go to the device as one draw, however their materials tint them. A sprite
// whose picture the assets hold is drawn as the parts of it that show (sprite_outline.h).
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/render_resources.h"
#include "engine/render/sprite_outline.h"

namespace engine {

class SpriteRenderer;
struct Sprite;

class SpritePass {
 public:
  // Vertices one draw can address with 16-bit indices, four a sprite.
  static constexpr int kMaxSprites = 65535 / 4;

  SpritePass(RenderDevice& device, RenderResources& resources);
  ~SpritePass();
  SpritePass(const SpritePass&) = delete;
  SpritePass& operator=(const SpritePass&) = delete;

  void Clear() { items_.clear(); }
  void Add(const SpriteRenderer& sprite, Vec3 position, Quat rotation, Vec3 scale);
  bool empty() const { return items_.empty(); }

  // Draws the sprites in view, depth tested as the device is set; leaves the blend mode opaque.
  void Draw(const Matrix4& view_projection, Vec3 camera_position, Vec3 forward,
            const Assets& assets);
  // Of the last Draw: sprites drawn and the draws they took.
  int drawn() const { return drawn_; }
  int draws() const { return draws_; }

 private:
  struct Item {
    const SpriteRenderer* sprite;
    Vec3 corners[4];  // bottom left, bottom right, top right, top left; world space
    Vec3 centre;
    float radius;
    float depth;
    bool additive;
    int order;        // in the tree
    int first_index;  // of its parts in the frame's index buffer
  };
  // Worked out when a sprite is first drawn; the picture it was worked out for, to tell a
  // sprite made anew in the place of a forgotten one.
  struct Outline {
    const Sprite* sprite;
    std::string texture;
    Vec2 uv_min, uv_max;
    std::vector<SpritePart> parts;
  };
  const std::vector<SpritePart>& PartsOf(const Sprite& sprite, const Assets& assets);
  void Flush(TextureHandle texture, bool additive, int first_index, int index_count);

  RenderDevice* device_;
  RenderResources* resources_;
  ProgramHandle program_;
  bool program_tried_ = false;
  std::vector<Item> items_;
  std::vector<Outline> outlines_;
  std::vector<float> vertices_;
  std::vector<std::uint16_t> indices_;
  VertexBufferHandle vertex_buffer_;
  IndexBufferHandle index_buffer_;
  int drawn_ = 0;
  int draws_ = 0;
};

}  // namespace engine
