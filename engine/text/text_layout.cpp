/*
 * Sets styled runs as positioned glyphs. Layout decodes the runs into items, one per code point
 * with its face, glyph and advance, then breaks them into lines, which are index ranges over the
 * items, and last gives each line a height, a start by alignment and a baseline. Items and lines
 * live in members that each call clears and refills, so one TextLayout cannot serve two calls at
 * once. Positions are in pixels, with y growing downwards from the block's top.
 */
#include "engine/text/text_layout.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Reads the UTF-8 code point at `i`, which must be below text.size(), and moves `i` past it. Bytes
// c3 a9 give 3 * 64 + 41 = 233. A bad lead byte, a cut-off sequence or a wrong continuation byte
// yields U+FFFD and skips one byte only, so decoding resumes at the very next byte.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  int length = 0;
  char32_t cp = 0;
  if (lead < 0x80) {
    ++i;
    return lead;
  } else if ((lead & 0xe0) == 0xc0) {
    length = 2;
    cp = lead & 0x1f;
  } else if ((lead & 0xf0) == 0xe0) {
    length = 3;
    cp = lead & 0x0f;
  } else if ((lead & 0xf8) == 0xf0) {
    length = 4;
    cp = lead & 0x07;
  } else {
    ++i;
    return 0xfffd;
  }
  if (i + length > text.size()) {
    ++i;
    return 0xfffd;
  }
  for (int k = 1; k < length; ++k) {
    const unsigned char next = byte(i + k);
    if ((next & 0xc0) != 0x80) {
      ++i;
      return 0xfffd;
    }
    cp = (cp << 6) | (next & 0x3f);
  }
  i += length;
  return cp;
}

float TextLayout::Kern(const Item& left, const Item& right) const {
  // Kerning pairs belong to one font at one size, so a change of either gets none.
  if (left.face != right.face || left.pixels != right.pixels)
    return 0;
  return left.face->Kerning(left.glyph, right.glyph, static_cast<float>(left.pixels));
}

float TextLayout::Width(int begin, int end) const {
  // Trailing spaces take no room at a line's end.
  while (end > begin && items_[end - 1].code_point == ' ')
    --end;
  float width = 0;
  for (int i = begin; i < end; ++i) {
    width += items_[i].advance;
    if (i > begin)
      width += Kern(items_[i - 1], items_[i]);
  }
  return width;
}

void TextLayout::Layout(std::span<const TextRun> runs, const FontChoice& fonts,
                        const TextSettings& settings, TextBlock& out) {
  out.Clear();
  items_.clear();
  lines_.clear();
  if (!fonts.primary)
    return;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    // The atlas takes whole-pixel sizes: 15 units at 1.5 pixels each is 22.5, so 23.
    const int pixels =
        std::max(1, static_cast<int>(std::lround(runs[r].size * settings.pixels_per_unit)));
    const std::string_view text = runs[r].text;
    for (std::size_t i = 0; i < text.size();) {
      const char32_t cp = NextCodePoint(text, i);
      Item item{cp, static_cast<int>(r), pixels, fonts.primary, fonts.primary_id, 0, 0};
      // A line break has no advance but still carries a face and size, from which an empty line
      // takes its height.
      if (cp != '\n') {
        item.glyph = fonts.primary->GlyphIndex(cp);
        if (item.glyph == 0 && fonts.fallback) {
          if (const int other = fonts.fallback->GlyphIndex(cp); other != 0) {
            item.face = fonts.fallback;
            item.face_id = fonts.fallback_id;
            item.glyph = other;
          }
        }
        item.advance = item.face->Advance(item.glyph, static_cast<float>(pixels));
      }
      items_.push_back(item);
    }
  }

  // Greedy breaking: a line ends at "\n", or before the word that would cross the wrap width
  // (a word wider than the whole width stays on a line of its own and overflows).
  const int count = static_cast<int>(items_.size());
  int line_begin = 0, last_space = -1;
  float x = 0;
  for (int i = 0; i < count;) {
    const Item& item = items_[i];
    if (item.code_point == '\n') {
      lines_.push_back({line_begin, i, Width(line_begin, i)});
      line_begin = i + 1;
      last_space = -1;
      x = 0;
      ++i;
      continue;
    }
    const float step = item.advance + (i > line_begin ? Kern(items_[i - 1], item) : 0.0f);
    if (settings.wrap_width > 0 && item.code_point != ' ' && last_space >= line_begin &&
        x + step > settings.wrap_width) {
      lines_.push_back({line_begin, last_space, Width(line_begin, last_space)});
      line_begin = last_space + 1;
      last_space = -1;
      // The same item is tried again on the new line, and with last_space cleared it cannot break
      // twice. With advances of 10, no kerning and a wrap width of 60, the third b of "aaa bbb"
      // would reach 70: the first line is "aaa", and x restarts at 20 for the two b's already
      // passed.
      x = Width(line_begin, i);
      continue;
    }
    if (item.code_point == ' ')
      last_space = i;
    x += step;
    ++i;
  }
  lines_.push_back({line_begin, count, Width(line_begin, count)});

  float widest = 0;
  for (const Line& line : lines_)
    widest = std::max(widest, line.width);
  const float box_width = settings.wrap_width > 0 ? settings.wrap_width : widest;

  float top = 0;
  for (const Line& line : lines_) {
    // A line is as tall as its largest run; an empty one as the run it sits in.
    float ascent = 0, descent = 0, height = 0;
    // An empty line takes its height from its own line break or, when the text ends in one and
    // begin equals count, from that last break. With no items `first` is -1 and the loop does not
    // run.
    const int first = std::min(line.begin, count - 1);
    const int last = std::max(line.end, first + 1);
    for (int i = first; i < last && i >= 0; ++i) {
      const FontMetrics m = items_[i].face->Metrics(static_cast<float>(items_[i].pixels));
      ascent = std::max(ascent, m.ascent);
      descent = std::min(descent, m.descent);
      height = std::max(height, m.LineHeight() * settings.line_spacing);
    }
    if (count == 0) {
      const float pixels = runs.empty() ? 0 : runs[0].size * settings.pixels_per_unit;
      const FontMetrics m = fonts.primary->Metrics(pixels);
      ascent = m.ascent;
      height = m.LineHeight() * settings.line_spacing;
    }
    float pen = 0;
    if (settings.align == TextAlign::kCenter)
      pen = (box_width - line.width) * 0.5f;
    else if (settings.align == TextAlign::kRight)
      pen = box_width - line.width;
    // Height beyond the font's own is split evenly above and below: height 30 with ascent 16 and
    // descent -4 leaves 10, so the baseline is 21 under the top.
    const float baseline = top + ascent + (height - (ascent - descent)) * 0.5f;
    for (int i = line.begin; i < line.end; ++i) {
      const Item& item = items_[i];
      if (i > line.begin)
        pen += Kern(items_[i - 1], item);
      if (item.code_point != ' ') {
        out.glyphs.push_back({item.face, item.face_id, item.glyph, item.pixels, item.code_point,
                              pen, baseline, runs[item.run].color});
      }
      pen += item.advance;
    }
    top += height;
  }
  out.width = widest;
  out.height = top;
  out.lines = static_cast<int>(lines_.size());
}

}  // namespace engine
