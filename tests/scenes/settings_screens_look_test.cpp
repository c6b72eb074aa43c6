// The settings screens as they look, in both languages on a phone-sized and a desktop-sized
// screen: every control inside the screen and clear of the others, every text set, fitting its
// element and drawn in glyphs the fonts have (no missing-glyph boxes for Cyrillic); then the real
// game's window shows them, not blank, with ink where each text is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "app/starbore_game.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/text/font_face.h"
#include "engine/text/rich_text.h"
#include "engine/text/text_layout.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "language_sound/press_button.h"
#include "platform/headless/harness.h"

namespace starbore {
namespace {

using platform::headless::Harness;

// The cases below fill these fields by position, so their order matters. The language is also used
// as text, in the test's name and in the game's command line, so it must stay one of the two
// spellings.
struct Look {
  int width, height;
  const char* language;  // "RUS" or "ENG"
  bool switches;         // the switches window, else the settings window
};

// Look{540, 960, "ENG", true} becomes "540x960ENGSwitches". Test names must be unique and made of
// letters, digits and underscores, so each field that tells two cases apart has to appear here.
std::string Name(const ::testing::TestParamInfo<Look>& info) {
  const Look& l = info.param;
  return std::to_string(l.width) + "x" + std::to_string(l.height) + l.language +
         (l.switches ? "Switches" : "Settings");
}

const char* WindowPath(const Look& look) {
  return look.switches ? "Canvas/MoreSettingsWindow" : "Canvas/SettingsWindow";
}

// What a player does to get there, as presses of the controls at these paths.
std::vector<std::string> Presses(const Look& look) {
  // Both tests replay this one list, LayOut as delivered clicks and the window test as --press
  // arguments, so the rectangles and the picture come from the same steps. The order counts: More
  // lies in the window that SettingsButton opens.
  std::vector<std::string> presses{"Canvas/DailyBonusPanel/Panel/Claim",
                                   "Canvas/Main/SettingsButton"};
  if (look.switches)
    presses.push_back("Canvas/SettingsWindow/Panel/More");
  return presses;
}

// Holds copies, not pointers into the world, because the harness is gone once LayOut returns.
// Controls are made with a path and a rectangle only and keep the defaults below.
struct Element {
  std::string path;
  engine::Rect rect;  // screen pixels, y up
  std::string text;   // labels: what is drawn
  float font_size = 0;
  float pixels_per_unit = 1;
};

// Every control and label of the open window, laid out as the harness's world has them.
struct Laid {
  std::vector<Element> controls, labels;
};

// Walks the tree depth first. An inactive object ends its whole branch, while one without a
// RectTransform is passed over and its children still visited.
void Collect(Harness& game, const engine::Object& o, Laid& out) {
  if (!o.IsActiveInHierarchy())
    return;
  const auto* rect = o.GetComponent<engine::RectTransform>();
  if (rect) {
    const engine::Rect r = rect->ScreenRect();
    // One test for all three kinds, so an object that has both a PressButton and a Button is
    // listed once and is not later found overlapping itself.
    if (o.GetComponent<PressButton>() || o.GetComponent<engine::Button>() ||
        o.GetComponent<engine::Slider>()) {
      out.controls.push_back({game.PathOf(o), r});
    }
    if (const auto* label = o.GetComponent<engine::Label>()) {
      out.labels.push_back({game.PathOf(o), r, game.Text(game.PathOf(o))->plain, label->font_size,
                            rect->canvas()->Scale().scale});
    }
  }
  for (const auto& child : o.children())
    Collect(game, *child, out);
}

// Plays the look's presses in a headless game and measures the window they end in. Checks here are
// EXPECTs because ASSERT cannot be used in a function that returns a value; if the window is not
// found, the result is empty and the failure is already recorded.
Laid LayOut(const Look& look) {
  Harness game(StarboreGame());
  platform::headless::LaunchOptions options;
  options.screen = {look.width, look.height};
  // Compared as std::string, since == on two char pointers would compare addresses.
  options.system_language = look.language == std::string("RUS") ? "Russian" : "English";
  EXPECT_TRUE(game.Launch(options));
  EXPECT_TRUE(game.StepUntil([&] { return game.Report().scene == "Menu"; }));
  game.Advance(0.6);
  for (const std::string& path : Presses(look)) {
    EXPECT_TRUE(game.DeliverUi(path, engine::UiEvents::Kind::kClick)) << path;
    game.Advance(0.5);
  }
  Laid laid;
  const engine::Object* window = game.Find(WindowPath(look));
  EXPECT_TRUE(window && window->IsActiveInHierarchy());
  if (window)
    Collect(game, *window, laid);
  return laid;
}

// Decodes UTF-8, which the text must be. The lead byte gives the length and its low bits, and each
// following byte adds six more. Bytes D0 96: length 2, D0 & 1F = 10, then (10 << 6) | 16 = 416
// hex, a Cyrillic letter.
std::vector<char32_t> CodePoints(const std::string& text) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    // Without the cast a signed char above 7F would be negative and pass for a one-byte character.
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
    char32_t c = length == 1 ? lead : lead & (0x7f >> length);
    // The second condition keeps a sequence cut off at the end of the text from reading past it.
    for (int k = 1; k < length && i + k < text.size(); ++k)
      c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
    out.push_back(c);
    i += length;
  }
  return out;
}

// The two faces are loaded once and shared by all cases; the suite owns them as raw pointers from
// release() until TearDownTestSuite deletes them.
class SettingsScreensLook : public ::testing::TestWithParam<Look> {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    regular = engine::FontFace::FromFile(std::string(STARBORE_FONTS_DIR) + "/DejaVuSans.ttf", error)
                  .release();
    bold =
        engine::FontFace::FromFile(std::string(STARBORE_FONTS_DIR) + "/DejaVuSans-Bold.ttf", error)
            .release();
  }
  static void TearDownTestSuite() {
    delete regular;
    delete bold;
  }
  static engine::FontFace* regular;
  static engine::FontFace* bold;
};
engine::FontFace* SettingsScreensLook::regular = nullptr;
engine::FontFace* SettingsScreensLook::bold = nullptr;

TEST_P(SettingsScreensLook, ControlsAreInsideAndApartAndEveryTextIsSetFitsAndHasItsGlyphs) {
  ASSERT_TRUE(regular && bold);
  const Look look = GetParam();
  const Laid laid = LayOut(look);
  // Without a minimum, an empty window would pass the loops below with nothing checked.
  ASSERT_GE(laid.controls.size(), 6u);
  const auto w = static_cast<float>(look.width), h = static_cast<float>(look.height);
  for (std::size_t i = 0; i < laid.controls.size(); ++i) {
    const engine::Rect& a = laid.controls[i].rect;
    EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.width <= w && a.y + a.height <= h)
        << laid.controls[i].path << " leaves the screen";
    for (std::size_t j = 0; j < i; ++j) {
      const engine::Rect& b = laid.controls[j].rect;
      // Length of the span both share on each axis, negative when there is a gap. Controls overlap
      // only if both spans exceed half a pixel: edges at 300 and 299.7 share 0.3 and pass.
      const float across = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
      const float up = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
      EXPECT_FALSE(across > 0.5f && up > 0.5f)
          << laid.controls[i].path << " overlaps " << laid.controls[j].path;
    }
  }
  // Gathered over all labels and compared with the language at the end, so a Russian screen left
  // in English fails, and so does an English one with a Cyrillic letter.
  bool cyrillic = false;
  engine::TextLayout layout;
  engine::TextBlock block;
  for (const Element& label : laid.labels) {
    EXPECT_FALSE(label.text.empty()) << label.path << " has no text";
    for (const char32_t c : CodePoints(label.text)) {
      cyrillic |= c >= 0x400 && c < 0x500;
      if (c != ' ' && c != '\n') {
        // Stricter than the layout, which can fall back to the other face: each character must be
        // in both.
        EXPECT_TRUE(regular->GlyphIndex(c) != 0 && bold->GlyphIndex(c) != 0)
            << label.path << ": no glyph for U+" << std::hex << static_cast<unsigned>(c);
      }
    }
    // Laid out as the renderer sets it: headings in bold, wrapped to the element's width.
    const bool heading = label.font_size >= 56;
    // The number goes with the face, 0 for regular and 1 for bold, whichever of them comes first.
    const engine::FontChoice fonts{heading ? bold : regular, heading ? 1 : 0,
                                   heading ? regular : bold, heading ? 0 : 1};
    engine::TextSettings settings;
    // Brings the text to screen pixels, the unit of the element's rectangle, so that the sizes
    // below can be compared.
    settings.pixels_per_unit = label.pixels_per_unit;
    settings.wrap_width = label.rect.width;
    layout.Layout(engine::ParseRichText(label.text, label.font_size, {1, 1, 1, 1}), fonts, settings,
                  block);
    EXPECT_LE(block.width, label.rect.width + 1) << label.path << ": \"" << label.text << "\"";
    EXPECT_LE(block.height, label.rect.height + 1) << label.path << ": \"" << label.text << "\"";
  }
  EXPECT_EQ(cyrillic, look.language == std::string("RUS"));
}

TEST_P(SettingsScreensLook, TheGamesWindowShowsThemWithInkWhereEveryTextIs) {
  if (!std::getenv("DISPLAY"))
    GTEST_SKIP() << "needs a display: run under tools/xvfb-run-tests";
  const Look look = GetParam();
  const Laid laid = LayOut(look);
  // The process id keeps test processes running side by side out of each other's folders.
  const std::filesystem::path folder =
      std::filesystem::path(::testing::TempDir()) / ("settings_look_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder / "data");
  const std::filesystem::path png = folder / (Name({look, 0}) + ".png");
  // A leak report at exit would change the exit status, and so would a hang cut off by timeout;
  // the status must be 0 for the picture to be read.
  std::string command =
      "STARBORE_DATA_DIR='" + (folder / "data").string() +
      "' SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 timeout 120 '" + STARBORE_BINARY +
      "' --scene Menu --size " + std::to_string(look.width) + "x" + std::to_string(look.height) +
      " --pref Language=" + look.language +
      " --pref CurrentNumberLanguage=" + (look.language == std::string("RUS") ? "0" : "1");
  for (const std::string& path : Presses(look))
    command += " --press " + path;
  command += " --seconds 0.5 --screenshot '" + png.string() + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  int width = 0, height = 0, channels = 0;
  // The last argument asks for four channels whatever the file holds, which the size of the copy
  // below relies on.
  stbi_uc* pixels = stbi_load(png.c_str(), &width, &height, &channels, 4);
  ASSERT_NE(pixels, nullptr);
  std::vector<std::uint8_t> rgba(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
  stbi_image_free(pixels);
  std::filesystem::remove_all(folder);
  ASSERT_EQ(width, look.width);
  ASSERT_EQ(height, look.height);
  // The picture's rows run from the top down, so y is flipped: in a picture 960 high, y = 0 reads
  // row 959. The weights add up to 10, keeping the result within 0 to 255.
  const auto luminance = [&](int x, int y) {  // y up, as the layout has it
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(height - 1 - y) * width + x) * 4];
    return (p[0] * 3 + p[1] * 6 + p[2]) / 10;
  };
  std::set<std::uint32_t> colours;
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
    colours.insert(rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2]);
  EXPECT_GT(colours.size(), 200u) << "a blank or flat picture";
  for (const Element& label : laid.labels) {
    // Text is light on the dark panel: some pixels of its element stand well above the rest.
    std::vector<int> values;
    // Clamped to the picture, so an element reaching past its edge cannot index outside the
    // pixels. One wholly outside yields no values and stops at the assertion below.
    const int x0 = std::max(0, static_cast<int>(label.rect.x));
    const int x1 = std::min(width, static_cast<int>(label.rect.x + label.rect.width));
    const int y0 = std::max(0, static_cast<int>(label.rect.y));
    const int y1 = std::min(height, static_cast<int>(label.rect.y + label.rect.height));
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x)
        values.push_back(luminance(x, y));
    }
    ASSERT_FALSE(values.empty()) << label.path;
    // The median stands for the panel, as glyphs cover the smaller part of an element. With a
    // median of 40, a pixel counts as ink from 111 up, and at least 13 such pixels are needed.
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    const int median = values[values.size() / 2];
    const auto ink =
        std::count_if(values.begin(), values.end(), [median](int v) { return v > median + 70; });
    EXPECT_GT(ink, 12) << label.path << " \"" << label.text << "\" shows no text";
  }
}

// Two windows, two sizes and two languages make eight cases.
INSTANTIATE_TEST_SUITE_P(
    BothLanguagesAndSizes, SettingsScreensLook,
    ::testing::Values(Look{1080, 1920, "RUS", false}, Look{1080, 1920, "ENG", false},
                      Look{540, 960, "RUS", false}, Look{540, 960, "ENG", false},
                      Look{1080, 1920, "RUS", true}, Look{1080, 1920, "ENG", true},
                      Look{540, 960, "RUS", true}, Look{540, 960, "ENG", true}),
    Name);

}  // namespace
}  // namespace starbore
