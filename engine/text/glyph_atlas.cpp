#include "engine/text/glyph_atlas.h"

#include <algorithm>

namespace engine {
namespace {

constexpr int kGlyphRoom = 2048;

std::uint64_t Key(int face_id, int glyph, int pixels) {
  return (static_cast<std::uint64_t>(face_id & 0xff) << 56) |
         (static_cast<std::uint64_t>(pixels & 0xffffff) << 32) | static_cast<std::uint32_t>(glyph);
}

}  // namespace

GlyphAtlas::GlyphAtlas(int size)
    : size_(std::max(size, 16)), pixels_(static_cast<std::size_t>(size_) * size_) {
  // Sized for a few screens' worth of sizes: growing during play would allocate mid-frame.
  glyphs_.reserve(kGlyphRoom);
  shelves_.reserve(64);
  spare_.reserve(kGlyphRoom);
  for (int i = 0; i < kGlyphRoom; ++i) {
    glyphs_.emplace(0, AtlasGlyph{});
    spare_.push_back(glyphs_.extract(0));
  }
  Reset();
}

void GlyphAtlas::Reset() {
  while (!glyphs_.empty())
    spare_.push_back(glyphs_.extract(glyphs_.begin()));
  shelves_.clear();
  next_shelf_y_ = 0;
  full_ = false;
  // Only what is drawn from needs sending: each glyph goes up with the empty border around it.
  changed_ = {};
}

bool GlyphAtlas::Place(int width, int height, int& x, int& y) {
  if (width > size_ || height > size_)
    return false;
  // The first shelf tall enough but not wastefully so, with room left on it.
  for (Shelf& shelf : shelves_) {
    if (shelf.height >= height && shelf.height <= height + height / 3 + 2 &&
        shelf.next_x + width <= size_) {
      x = shelf.next_x;
      y = shelf.y;
      shelf.next_x += width;
      return true;
    }
  }
  if (next_shelf_y_ + height > size_ || shelves_.size() == shelves_.capacity())
    return false;
  shelves_.push_back({next_shelf_y_, height, width});
  x = 0;
  y = next_shelf_y_;
  next_shelf_y_ += height;
  return true;
}

void GlyphAtlas::MarkChanged(int x, int y, int width, int height) {
  if (changed_.empty()) {
    changed_ = {x, y, width, height};
    return;
  }
  const int x1 = std::max(changed_.x + changed_.width, x + width);
  const int y1 = std::max(changed_.y + changed_.height, y + height);
  changed_.x = std::min(changed_.x, x);
  changed_.y = std::min(changed_.y, y);
  changed_.width = x1 - changed_.x;
  changed_.height = y1 - changed_.y;
}

const AtlasGlyph* GlyphAtlas::Find(const FontFace& face, int face_id, int glyph, int pixels) {
  const std::uint64_t key = Key(face_id, glyph, pixels);
  if (auto found = glyphs_.find(key); found != glyphs_.end())
    return &found->second;
  AtlasGlyph entry;
  entry.box = face.Box(glyph, static_cast<float>(pixels));
  const int w = entry.box.width(), h = entry.box.height();
  if (w > 0 && h > 0) {
    int slot_x = 0, slot_y = 0;
    if (!Place(w + 2 * kPadding, h + 2 * kPadding, slot_x, slot_y)) {
      full_ = true;
      return nullptr;
    }
    // A slot may hold an older glyph's pixels since a reset: clear it, border and all.
    for (int row = 0; row < h + 2 * kPadding; ++row) {
      std::fill_n(pixels_.begin() + static_cast<std::ptrdiff_t>(slot_y + row) * size_ + slot_x,
                  w + 2 * kPadding, std::uint8_t{0});
    }
    const int x = slot_x + kPadding, y = slot_y + kPadding;
    const std::size_t start = static_cast<std::size_t>(y) * size_ + x;
    face.Rasterize(glyph, static_cast<float>(pixels), std::span(pixels_).subspan(start), size_);
    MarkChanged(slot_x, slot_y, w + 2 * kPadding, h + 2 * kPadding);
    const float inv = 1.0f / static_cast<float>(size_);
    // Row 0 of the picture is texture row 0, so the glyph's top row has the smallest v.
    entry.uv_top_left = {static_cast<float>(x) * inv, static_cast<float>(y) * inv};
    entry.uv_bottom_right = {static_cast<float>(x + w) * inv, static_cast<float>(y + h) * inv};
  }
  if (spare_.empty())
    return &glyphs_.emplace(key, entry).first->second;
  auto node = std::move(spare_.back());
  spare_.pop_back();
  node.key() = key;
  node.mapped() = entry;
  return &glyphs_.insert(std::move(node)).position->second;
}

AtlasRegion GlyphAtlas::TakeChanged() {
  AtlasRegion region = changed_;
  changed_ = {};
  return region;
}

}  // namespace engine
