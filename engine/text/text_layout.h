// Places the glyphs of styled text runs in lines: line breaks at "\n", word wrap to a width,
// left, centred or right alignment, each run at its own size and colour. Positions are pixels;
// nothing here draws.
#pragma once

#include <span>
#include <vector>

#include "engine/core/color.h"
#include "engine/text/font_face.h"
#include "engine/text/rich_text.h"

namespace engine {

enum class TextAlign { kLeft, kCenter, kRight };

// The faces text is set in: glyphs missing from the primary face come from the fallback.
struct FontChoice {
  const FontFace* primary = nullptr;
  int primary_id = 0;
  const FontFace* fallback = nullptr;
  int fallback_id = 0;
};

struct TextSettings {
  float pixels_per_unit = 1;  // run sizes are in these units
  float wrap_width = 0;       // pixels; 0 or less: lines break only at "\n"
  TextAlign align = TextAlign::kCenter;
  float line_spacing = 1;  // times the font's own line height
};

struct PlacedGlyph {
  const FontFace* face = nullptr;
  int face_id = 0;
  int glyph = 0;
  int pixels = 0;  // em size the glyph is drawn at
  char32_t code_point = 0;
  float x = 0;         // pen position on the baseline, pixels right of the block's left edge
  float baseline = 0;  // pixels down from the block's top edge
  Color color;
};

struct TextBlock {
  std::vector<PlacedGlyph> glyphs;  // spaces and line breaks are left out
  float width = 0;                  // the widest line, pixels
  float height = 0;                 // all lines, pixels
  int lines = 0;

  void Clear() {
    glyphs.clear();
    width = height = 0;
    lines = 0;
  }
};

// Keeps its working lists between calls, so laying out text of a size seen before allocates
// nothing.
class TextLayout {
 public:
  // Lays `runs` out into `out` (cleared first). Alignment is within `wrap_width` when it is set,
  // else within the widest line.
  void Layout(std::span<const TextRun> runs, const FontChoice& fonts, const TextSettings& settings,
              TextBlock& out);

 private:
  struct Item {
    char32_t code_point;
    int run;
    int pixels;
    const FontFace* face;
    int face_id;
    int glyph;
    float advance;  // without kerning
  };
  struct Line {
    int begin, end;  // items
    float width;
  };
  float Kern(const Item& left, const Item& right) const;
  float Width(int begin, int end) const;

  std::vector<Item> items_;
  std::vector<Line> lines_;
};

// Decodes one UTF-8 code point at `text[i]` and moves `i` past it; a malformed byte reads as
// U+FFFD and moves by one.
char32_t NextCodePoint(std::string_view text, std::size_t& i);

}  // namespace engine
