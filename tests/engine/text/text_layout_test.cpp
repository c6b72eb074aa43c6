/*
 * Lays out runs in a font loaded from disk and checks where the glyphs land, then puts glyphs of
 * the same face into an atlas. One face serves the whole suite, while each test has its own layout
 * and block. Lay fills that block, and Line and Right read positions back from its glyphs. Two
 * tests count allocations, for repeated layout and for glyphs first drawn later.
 */
#include "engine/text/text_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/text/glyph_atlas.h"
#include "tests/support/allocation_counter.h"

namespace engine {
namespace {

// Set in DejaVu Sans, the face the game ships, as CMake copies it into the build.
struct TextLayoutTest : ::testing::Test {
  static void SetUpTestSuite() {
    std::string error;
    // The suite takes ownership through release(), so TearDownTestSuite must delete the face.
    face = FontFace::FromFile(std::string(STARBORE_FONTS_DIR) + "/DejaVuSans.ttf", error).release();
    ASSERT_NE(face, nullptr) << error;
  }
  static void TearDownTestSuite() {
    delete face;
    face = nullptr;
  }

  // The returned reference is the fixture's own block, which the next call overwrites. With the
  // default wrap of 0, lines break only at newlines.
  const TextBlock& Lay(std::vector<TextRun> runs, float wrap = 0,
                       TextAlign align = TextAlign::kLeft) {
    TextSettings settings;
    settings.wrap_width = wrap;
    settings.align = align;
    layout.Layout(runs, {face, 0, nullptr, 0}, settings, block);
    return block;
  }
  // Relies on glyphs being stored line by line, each line sharing exactly one baseline value.
  // Spaces have no glyph, so "one two" reads back as "onetwo". The cast to char suits ASCII text
  // only.
  std::string Line(int baseline_index) const {
    std::vector<float> baselines;
    for (const PlacedGlyph& g : block.glyphs) {
      if (baselines.empty() || baselines.back() != g.baseline)
        baselines.push_back(g.baseline);
    }
    std::string text;
    for (const PlacedGlyph& g : block.glyphs) {
      if (g.baseline == baselines[baseline_index])
        text += static_cast<char>(g.code_point);
    }
    return text;
  }
  // The edge is where the next glyph would start, from the advance at the glyph's own size, not
  // where its ink ends.
  float Right(const PlacedGlyph& g) const { return g.x + face->Advance(g.glyph, g.pixels); }

  static FontFace* face;
  TextLayout layout;
  TextBlock block;
};
FontFace* TextLayoutTest::face = nullptr;

TEST_F(TextLayoutTest, BreaksAtNewlinesAndWrapsWholeWords) {
  Lay({{"one two\nthree", 40, {}}});
  EXPECT_EQ(block.lines, 2);
  EXPECT_EQ(Line(0), "onetwo");
  EXPECT_EQ(Line(1), "three");
  EXPECT_GT(block.glyphs.back().baseline, block.glyphs.front().baseline);

  // Room for about two short words a line: words move down whole, none is split.
  const float word = block.width;
  // The limit is 0.8 of the widest line laid out above.
  Lay({{"aaa bbb ccc ddd eee", 40, {}}}, word * 0.8f);
  EXPECT_GE(block.lines, 2);
  for (const PlacedGlyph& g : block.glyphs)
    EXPECT_LE(Right(g), word * 0.8f + 0.5f) << static_cast<char>(g.code_point);
  // Every word has three letters and spaces leave no glyph, so a line of whole words has a
  // multiple of three; a split word could leave 4 or 5.
  EXPECT_EQ(Line(0).size() % 3, 0u);

  // A word wider than the whole width overflows on its own line.
  Lay({{"a extraordinarily b", 40, {}}}, 60);
  EXPECT_EQ(block.lines, 3);
  EXPECT_EQ(Line(1), "extraordinarily");
  EXPECT_GT(block.width, 60);
}

TEST_F(TextLayoutTest, AlignsEachLineInTheWrapWidth) {
  const float width = 500;
  for (TextAlign align : {TextAlign::kLeft, TextAlign::kCenter, TextAlign::kRight}) {
    Lay({{"Hi there\nlonger second line", 40, {}}}, width, align);
    ASSERT_EQ(block.lines, 2);
    const PlacedGlyph& first = block.glyphs.front();
    // Searching from the back finds the last glyph on the first line, the one sharing the first
    // glyph's baseline.
    const PlacedGlyph& last =
        *std::find_if(block.glyphs.rbegin(), block.glyphs.rend(),
                      [&](const PlacedGlyph& g) { return g.baseline == first.baseline; });
    const float left = first.x, right = width - Right(last);
    switch (align) {
      case TextAlign::kLeft:
        EXPECT_NEAR(left, 0, 0.5f);
        break;
      case TextAlign::kCenter:
        EXPECT_NEAR(left, right, 1.0f);
        break;
      case TextAlign::kRight:
        EXPECT_NEAR(right, 0, 0.5f);
        break;
    }
  }
}

TEST_F(TextLayoutTest, RunsKeepTheirSizesAndColoursAndLinesFitTheLargest) {
  const Color red{1, 0, 0, 1}, white{};
  // The newline opens the second run, yet "lvl:" must keep its own line and size.
  Lay({{"lvl:", 44, white}, {"\n1/60", 64, red}});
  ASSERT_EQ(block.lines, 2);
  EXPECT_EQ(block.glyphs.front().pixels, 44);
  EXPECT_EQ(block.glyphs.front().color, white);
  EXPECT_EQ(block.glyphs.back().pixels, 64);
  EXPECT_EQ(block.glyphs.back().color, red);
  // The second line's baseline sits a 64-pixel line below the first's top, at least.
  EXPECT_GT(block.glyphs.back().baseline - block.glyphs.front().baseline, face->Metrics(64).ascent);

  // The canvas scale multiplies run sizes into whole pixels.
  TextSettings settings;
  settings.pixels_per_unit = 0.5f;
  const std::vector<TextRun> runs{{"A", 41, white}};
  layout.Layout(runs, {face, 0, nullptr, 0}, settings, block);
  // 41 times 0.5 is 20.5, which rounds up to 21.
  EXPECT_EQ(block.glyphs.front().pixels, 21);
}

TEST_F(TextLayoutTest, CyrillicHasGlyphsAndMalformedBytesStillLayOut) {
  Lay({{"Привет, мир", 40, {}}});
  // Eleven characters, less the space, give ten glyphs.
  ASSERT_EQ(block.glyphs.size(), 10u);
  for (const PlacedGlyph& g : block.glyphs)
    EXPECT_NE(g.glyph, 0) << static_cast<std::uint32_t>(g.code_point);
  EXPECT_EQ(block.glyphs.front().code_point, U'П');
  // The literal is split because "\xffb" would read b as another hex digit. The bad byte becomes
  // U+FFFD and does not swallow the b after it.
  Lay({{std::string("a\xff") + "b", 40, {}}});
  ASSERT_EQ(block.glyphs.size(), 3u);
  EXPECT_EQ(block.glyphs[1].code_point, 0xfffdu);
}

TEST_F(TextLayoutTest, LayingOutAgainAllocatesNothing) {
  const std::vector<TextRun> runs{{"Out of time!\nWatch an advert for 20 more seconds?", 60, {}}};
  TextSettings settings;
  settings.wrap_width = 820;
  // This first layout may grow the buffers; only the repeat is counted.
  layout.Layout(runs, {face, 0, nullptr, 0}, settings, block);
  const int allocations = test_support::CountAllocations([&] {
    layout.Layout(runs, {face, 0, nullptr, 0}, settings, block);
  });
  EXPECT_EQ(allocations, 0);
}

TEST_F(TextLayoutTest, AtlasRasterisesEachSizeOnceAndReportsWhenFull) {
  GlyphAtlas atlas(128);
  const int glyph = face->GlyphIndex('W');
  const AtlasGlyph* first = atlas.Find(*face, 0, glyph, 40);
  ASSERT_NE(first, nullptr);
  // The same pointer shows that the glyph was found again, not drawn again. It is read further
  // down after another size was added, so entries must stay in place until a reset.
  EXPECT_EQ(atlas.Find(*face, 0, glyph, 40), first);
  EXPECT_NE(atlas.Find(*face, 0, glyph, 30), first);
  EXPECT_EQ(atlas.glyph_count(), 2);
  // Ink where the glyph's box says, inside the changed region.
  const AtlasRegion changed = atlas.TakeChanged();
  EXPECT_FALSE(changed.empty());
  // Taking the changed region also clears it.
  EXPECT_TRUE(atlas.TakeChanged().empty());
  int ink = 0;
  // Texture coordinates run from 0 to 1, so the atlas side of 128 turns them into texels.
  const int x0 = static_cast<int>(first->uv_top_left.x * 128);
  const int y0 = static_cast<int>(first->uv_top_left.y * 128);
  for (int y = y0; y < y0 + first->box.height(); ++y) {
    for (int x = x0; x < x0 + first->box.width(); ++x)
      ink += atlas.pixels()[y * 128 + x] > 128;
  }
  EXPECT_GT(ink, first->box.width());
  // Large glyphs soon fill a small atlas; then Find says so and a reset makes room again.
  for (int size = 60; size < 120 && !atlas.full(); size += 4)
    atlas.Find(*face, 0, glyph, size);
  EXPECT_TRUE(atlas.full());
  atlas.Reset();
  EXPECT_FALSE(atlas.full());
  EXPECT_NE(atlas.Find(*face, 0, glyph, 60), nullptr);
}

TEST_F(TextLayoutTest, GlyphsFirstDrawnLaterTakeNoMemory) {
  GlyphAtlas atlas;
  // Whatever the first lookup sets up happens here, outside the count.
  atlas.Find(*face, 0, face->GlyphIndex('0'), 40);
  // New letters and new sizes (a counter that grows, a label fitted smaller), before and after
  // a reset.
  const int allocations = test_support::CountAllocations([&] {
    // Each round draws 14 sizes of 12 characters, 168 glyphs; the second does so after a reset.
    for (int round = 0; round < 2; ++round) {
      for (int size = 20; size < 60; size += 3) {
        // Twelve characters fit the inline buffer of the common std::string implementations; a
        // longer list could allocate and be counted against the atlas.
        for (char c : std::string("0123456789+x")) {
          ASSERT_NE(atlas.Find(*face, 0, face->GlyphIndex(static_cast<unsigned char>(c)), size),
                    nullptr);
        }
      }
      atlas.Reset();
    }
  });
  EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace engine
