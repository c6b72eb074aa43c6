/*
 * Wraps stb_truetype so that callers work in pixel sizes and glyph indices. A face is built from a
 * font file's bytes and keeps them, because stb_truetype reads its tables from them at each query.
 * Advances, kerning and line metrics come back in font units and go through Scale, so they agree
 * with the bitmaps at one em size.
 */
#include "engine/text/font_face.h"

#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine {

struct FontFace::Info {
  stbtt_fontinfo font;
};

std::unique_ptr<FontFace> FontFace::FromBytes(std::vector<std::uint8_t> bytes) {
  if (bytes.empty())
    return nullptr;
  std::unique_ptr<FontFace> face(new FontFace());
  // The bytes move in before stbtt_InitFont, which stores a pointer to them and not a copy; they
  // must not change or be reallocated afterwards.
  face->bytes_ = std::move(bytes);
  face->info_ = std::make_unique<Info>();
  const int offset = stbtt_GetFontOffsetForIndex(face->bytes_.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&face->info_->font, face->bytes_.data(), offset))
    return nullptr;
  return face;
}

std::unique_ptr<FontFace> FontFace::FromFile(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path;
    return nullptr;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  auto face = FromBytes(std::move(bytes));
  if (!face)
    error = path + " is not a TrueType font";
  return face;
}

// Defined here, where Info is complete, as unique_ptr needs that to delete it.
FontFace::~FontFace() = default;

float FontFace::Scale(float pixels) const {
  return stbtt_ScaleForMappingEmToPixels(&info_->font, pixels);
}

int FontFace::GlyphIndex(char32_t code_point) const {
  return stbtt_FindGlyphIndex(&info_->font, static_cast<int>(code_point));
}

FontMetrics FontFace::Metrics(float pixels) const {
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info_->font, &ascent, &descent, &gap);
  const float s = Scale(pixels);
  return {ascent * s, descent * s, gap * s};
}

float FontFace::Advance(int glyph, float pixels) const {
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&info_->font, glyph, &advance, &bearing);
  return advance * Scale(pixels);
}

float FontFace::Kerning(int left_glyph, int right_glyph, float pixels) const {
  return stbtt_GetGlyphKernAdvance(&info_->font, left_glyph, right_glyph) * Scale(pixels);
}

GlyphBox FontFace::Box(int glyph, float pixels) const {
  GlyphBox box;
  const float s = Scale(pixels);
  stbtt_GetGlyphBitmapBox(&info_->font, glyph, s, s, &box.x0, &box.y0, &box.x1, &box.y1);
  return box;
}

void FontFace::Rasterize(int glyph, float pixels, std::span<std::uint8_t> out, int stride) const {
  const GlyphBox box = Box(glyph, pixels);
  // The last row needs only its width, not a full stride: a 10 by 12 box at stride 1024 needs 1024
  // * 11 + 10 = 11274 bytes. A glyph without ink, or too small a buffer, leaves `out` untouched.
  if (box.width() <= 0 || box.height() <= 0 ||
      out.size() < static_cast<std::size_t>(stride) * static_cast<std::size_t>(box.height() - 1) +
                       static_cast<std::size_t>(box.width()))
    return;
  const float s = Scale(pixels);
  stbtt_MakeGlyphBitmap(&info_->font, out.data(), box.width(), box.height(), stride, s, s, glyph);
}

}  // namespace engine
