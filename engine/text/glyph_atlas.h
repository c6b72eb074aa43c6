// Rasterised glyphs packed into one coverage picture that the renderer keeps as a texture.
//
// Glyphs are rasterised at the exact whole-pixel size they are drawn at, on first use: text is
// crisp at any window size without distance fields, and a resize only adds the new sizes. When
// the picture is full the caller resets it between frames and the sizes in use are rasterised
// again.
#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/vec2.h"
#include "engine/text/font_face.h"

namespace engine {

struct AtlasGlyph {
  GlyphBox box;      // around the pen position, pixels, y down
  Vec2 uv_top_left;  // texture coordinates of the box's top-left corner
  Vec2 uv_bottom_right;
};

// The part of the picture changed since it was last taken, in pixels from row 0.
struct AtlasRegion {
  int x = 0, y = 0, width = 0, height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
};

class GlyphAtlas {
 public:
  static constexpr int kDefaultSize = 1024;  // pixels, square
  static constexpr int kPadding = 1;         // empty pixels on every side of a glyph, for filtering

  explicit GlyphAtlas(int size = kDefaultSize);

  int size() const { return size_; }
  // Coverage, one byte a pixel, row 0 first; the renderer uploads row 0 as texture row 0.
  std::span<const std::uint8_t> pixels() const { return pixels_; }

  // The glyph of `face` (numbered by the caller) at `pixels` em size, rasterised and packed on
  // first use; null when it does not fit (see full()). A glyph with no ink (a space) has an
  // empty box.
  const AtlasGlyph* Find(const FontFace& face, int face_id, int glyph, int pixels);
  // A glyph did not fit since the last Reset.
  bool full() const { return full_; }
  // Forgets every glyph. Pixels never drawn from are left as they are.
  void Reset();
  // The changed region since the last call, then none.
  AtlasRegion TakeChanged();
  int glyph_count() const { return static_cast<int>(glyphs_.size()); }

 private:
  struct Shelf {
    int y = 0, height = 0, next_x = 0;
  };
  bool Place(int width, int height, int& x, int& y);
  void MarkChanged(int x, int y, int width, int height);

  int size_;
  std::vector<std::uint8_t> pixels_;
  std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
  // Entries made at construction and handed back by Reset: a glyph first drawn mid-run (a new
  // size, a letter not met before) takes one rather than the heap.
  std::vector<std::unordered_map<std::uint64_t, AtlasGlyph>::node_type> spare_;
  std::vector<Shelf> shelves_;
  int next_shelf_y_ = 0;
  bool full_ = false;
  AtlasRegion changed_;
};

}  // namespace engine
