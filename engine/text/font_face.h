// One TrueType font, read from its file's bytes: glyph lookup, metrics at a pixel size and glyph
// rasterising, for the glyph atlas and the text layout.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Vertical measures of a font, in pixels at one em size; y up from the baseline.
struct FontMetrics {
  float ascent = 0;    // above the baseline
  float descent = 0;   // below it: negative
  float line_gap = 0;  // extra space between lines
  float LineHeight() const { return ascent - descent + line_gap; }
};

// Where a rasterised glyph's bitmap sits around the pen position, in whole pixels; y down from
// the baseline, as the rasteriser gives it.
struct GlyphBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int width() const { return x1 - x0; }
  int height() const { return y1 - y0; }
};

class FontFace {
 public:
  // Null when the bytes are not a font stb_truetype can read.
  static std::unique_ptr<FontFace> FromBytes(std::vector<std::uint8_t> bytes);
  // Null, with the reason in `error`, when the file is missing or not a font.
  static std::unique_ptr<FontFace> FromFile(const std::string& path, std::string& error);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // Zero for a code point the font has no glyph for (its "missing" glyph).
  int GlyphIndex(char32_t code_point) const;
  // Sizes are em sizes in pixels.
  FontMetrics Metrics(float pixels) const;
  float Advance(int glyph, float pixels) const;
  float Kerning(int left_glyph, int right_glyph, float pixels) const;
  GlyphBox Box(int glyph, float pixels) const;
  // Coverage (0..255) into `out`, `stride` bytes a row, top row first, box-sized.
  void Rasterize(int glyph, float pixels, std::span<std::uint8_t> out, int stride) const;

 private:
  FontFace() = default;
  float Scale(float pixels) const;

  std::vector<std::uint8_t> bytes_;
  struct Info;
  std::unique_ptr<Info> info_;
};

}  // namespace engine
