// Every screen of the menu, in both languages, on a tall phone's 1080 x 1920, on 540 x 960 and on
// landscape desktop windows (1920 x 1080, 1280 x 720, 2100 x 900):
// drawn by the real renderer into an offscreen target of that size (on the display the tests run
// under) and looked at as a player would. Each text fits its place and is set in glyphs the fonts
// have (no boxes for Cyrillic letters), no two texts or controls lie on each other, nothing
// leaves the screen, and the picture shows the texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/renderer.h"
#include "engine/text/font_face.h"
#include "engine/text/rich_text.h"
#include "engine/text/text_layout.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "language_sound/press_button.h"
#include "platform/gles/gl_device.h"
#include "platform/local/house_advert_views.h"
#include "platform/sdl/png_screenshot.h"
#include "platform/sdl/sdl_window.h"
#include "profile/ball_shop_scroll.h"
#include "profile/menu.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/game_world.h"

namespace starbore::testing {
namespace {

enum class Screen {
  kMain,
  kDailyBonus,
  kRate,
  kShop,
  kNoDiamonds,
  kQuit,
  kLoading,
  kSettings,
  kMoreSettings
};

struct ScreenCase {
  Screen screen;
  const char* language;
  int width, height;
};

const char* NameOf(Screen s) {
  switch (s) {
    case Screen::kMain:
      return "Main";
    case Screen::kDailyBonus:
      return "DailyBonus";
    case Screen::kRate:
      return "Rate";
    case Screen::kShop:
      return "Shop";
    case Screen::kNoDiamonds:
      return "NoDiamonds";
    case Screen::kQuit:
      return "Quit";
    case Screen::kLoading:
      return "Loading";
    case Screen::kSettings:
      return "Settings";
    case Screen::kMoreSettings:
      return "MoreSettings";
  }
  return "";
}

// The window each screen is, as a path.
const char* WindowOf(Screen s) {
  switch (s) {
    case Screen::kMain:
      return "Canvas/Main";
    case Screen::kDailyBonus:
      return "Canvas/DailyBonusPanel";
    case Screen::kRate:
      return "Canvas/RateGame";
    case Screen::kShop:
      return "Canvas/BallShop";
    case Screen::kNoDiamonds:
      return "Canvas/Nodiamonds";
    case Screen::kQuit:
      return "Canvas/QuitGame";
    case Screen::kLoading:
      return "LoadCanvas/LoadObject";
    case Screen::kSettings:
      return "Canvas/SettingsWindow";
    case Screen::kMoreSettings:
      return "Canvas/MoreSettingsWindow";
  }
  return "";
}

void PrintTo(const ScreenCase& c, std::ostream* os) {
  *os << NameOf(c.screen) << " " << c.language << " " << c.width << "x" << c.height;
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  // Rounded layouts may share an edge to a fraction of a pixel.
  constexpr float kSlack = 0.5f;
  return a.x + kSlack < b.x + b.width && b.x + kSlack < a.x + a.width &&
         a.y + kSlack < b.y + b.height && b.y + kSlack < a.y + a.height;
}

bool Inside(const engine::Rect& r, float width, float height) {
  constexpr float kSlack = 1;
  return r.x >= -kSlack && r.y >= -kSlack && r.x + r.width <= width + kSlack &&
         r.y + r.height <= height + kSlack;
}

bool Below(const engine::Object& o, const engine::Object& ancestor) {
  for (const engine::Object* p = o.parent(); p; p = p->parent()) {
    if (p == &ancestor)
      return true;
  }
  return false;
}

struct MenuScreens : ::testing::TestWithParam<ScreenCase> {
  static void SetUpTestSuite() {
    if (!std::getenv("DISPLAY"))
      return;
    platform::sdl::WindowOptions options;
    options.hidden = true;
    options.forced_width = options.forced_height = 64;
    window = platform::sdl::SdlWindow::Open(options, log()).release();
    device = new platform::gles::GlDevice(log());
    std::string error;
    regular = engine::FontFace::FromFile(STARBORE_FONTS_DIR "/DejaVuSans.ttf", error).release();
    bold = engine::FontFace::FromFile(STARBORE_FONTS_DIR "/DejaVuSans-Bold.ttf", error).release();
  }
  static void TearDownTestSuite() {
    delete regular;
    delete bold;
    delete device;
    delete window;
  }
  static engine::Log& log() {
    static engine::Log the_log;
    return the_log;
  }

  void SetUp() override {
    if (!std::getenv("DISPLAY"))
      GTEST_SKIP() << "needs a display: run under tools/xvfb-run-tests";
    ASSERT_NE(window, nullptr);
    ASSERT_NE(regular, nullptr);
    ASSERT_NE(bold, nullptr);
  }

  // The menu on the case's screen, a second after it opened, so the fade is gone.
  void Open(const ScreenCase& c) {
    game->screen().SetSize(c.width, c.height);
    game->RegisterScene("Game", [](engine::World&) {});
    game->SetNowSource([] { return engine::DateTime{2025, 3, 10, 12, 0, 0}; });
    engine::PreferenceStore& prefs = game.prefs();
    prefs.SetString("Language", c.language);
    prefs.SetInt("Graphics", 1);
    prefs.SetInt("Money", 320);
    if (c.screen != Screen::kDailyBonus) {
      // Today's bonus is taken already.
      const engine::DateTime today = game->Now();
      prefs.SetInt("NomberDailyBonusLast", 2);
      prefs.SetInt("YearDailyBonus", today.year);
      prefs.SetInt("MonthDailyBonus", today.month);
      prefs.SetInt("DayDailyBonus", today.day);
    }
    if (c.screen == Screen::kRate)
      prefs.SetInt("GamesToRate", 5);
    game->OpenScene("Menu");
    game.Frames(2);
    Menu& menu = *game->FindComponent<Menu>();
    switch (c.screen) {
      case Screen::kShop:
      case Screen::kNoDiamonds:
        Press("Canvas/Main/Shop");
        game.Frames(2);
        // The second ball's card: its price and buy button.
        Press("Canvas/BallShop/Right");
        game.Seconds(0.5);
        if (c.screen == Screen::kNoDiamonds)
          game->FindComponent<BallShopScroll>()->BuyBall(7);
        break;
      case Screen::kQuit:
        menu.AskQuit();
        break;
      case Screen::kLoading:
        game->HoldLoad("Game", 0.45f);
        menu.OpenGameLevel();
        break;
      case Screen::kSettings:
      case Screen::kMoreSettings:
        Click("Canvas/Main/SettingsButton");
        game.Seconds(0.5);
        if (c.screen == Screen::kMoreSettings)
          Click("Canvas/SettingsWindow/Panel/More");
        break;
      default:
        break;
    }
    game.Seconds(1);
    ASSERT_EQ(game->active_scene_name(), "Menu");
    ASSERT_TRUE(game->FindByPath(WindowOf(c.screen))->IsActiveInHierarchy());
  }
  void Press(const char* path) { game->FindByPath(path)->GetComponent<engine::Button>()->Press(); }
  void Click(const char* path) {
    game->FindByPath(path)->GetComponent<PressButton>()->OnPointerClick({});
  }

  // What the player sees of a screen: its window's texts and controls, and the balance above it.
  // The shop's cards out of view are left out: they wait beside the screen by design.
  struct Seen {
    std::vector<const engine::Label*> labels;
    std::vector<const engine::Object*> controls;
  };
  Seen Visible(const ScreenCase& c) {
    Seen seen;
    std::vector<const engine::Object*> hidden_cards;
    if (const auto* shop = game->FindComponent<BallShopScroll>()) {
      for (std::size_t i = 0; i < shop->Ball.size(); ++i) {
        if (static_cast<int>(i) != shop->ball)
          hidden_cards.push_back(shop->Ball[i].get());
      }
    }
    const auto walk = [&](const engine::Object& root, const auto& self) -> void {
      if (!root.IsActiveInHierarchy())
        return;
      if (std::find(hidden_cards.begin(), hidden_cards.end(), &root) != hidden_cards.end())
        return;
      if (const auto* label = root.GetComponent<engine::Label>();
          label && !label->text.empty() && label->color.a > 0)
        seen.labels.push_back(label);
      if (const auto* button = root.GetComponent<engine::Button>(); button && button->interactable)
        seen.controls.push_back(&root);
      for (const auto& child : root.children())
        self(*child, self);
    };
    walk(*game->FindByPath(WindowOf(c.screen)), walk);
    // The loading screen covers the balance too.
    if (c.screen != Screen::kLoading)
      walk(*game->FindByPath("Hud"), walk);
    return seen;
  }

  // The laid-out text of a label and the rectangle it takes on the screen, as the renderer sets
  // it; false when a glyph is missing from both faces.
  struct SetText {
    engine::Rect box;
    bool all_glyphs = true;
    std::string missing;
  };
  SetText Lay(const engine::Label& label) {
    const auto* rect = label.GetComponent<engine::RectTransform>();
    const engine::Rect r = rect->ScreenRect();
    const bool heading = label.font_size >= 56;
    const engine::FontFace* primary = heading ? bold : regular;
    const engine::FontFace* fallback = heading ? regular : bold;
    const engine::FontChoice fonts{primary, heading ? 1 : 0, fallback, heading ? 0 : 1};
    engine::TextSettings settings;
    settings.pixels_per_unit = rect->canvas()->Scale().scale;
    settings.wrap_width = r.width;
    const auto runs =
        label.rich_text ? engine::ParseRichText(label.text, label.font_size, label.color)
                        : std::vector<engine::TextRun>{{label.text, label.font_size, label.color}};
    engine::TextBlock block;
    engine::TextLayout().Layout(runs, fonts, settings, block);
    SetText set;
    float left = r.x + r.width, right = r.x;
    for (const engine::PlacedGlyph& g : block.glyphs) {
      if (g.glyph == 0) {
        set.all_glyphs = false;
        set.missing += " U+" + std::to_string(static_cast<unsigned>(g.code_point));
      }
      left = std::min(left, r.x + g.x);
      right = std::max(right, r.x + g.x + g.face->Advance(g.glyph, static_cast<float>(g.pixels)));
    }
    const float top = r.Centre().y + block.height / 2;
    set.box = {left, top - block.height, std::max(0.0f, right - left), block.height};
    return set;
  }

  // Pixels of the frame, RGBA bottom row first.
  std::vector<std::uint8_t> Draw(const ScreenCase& c, const std::filesystem::path& png) {
    engine::RendererOptions options;
    options.fonts = {regular, bold};
    engine::Renderer renderer(*device, options);
    const engine::RenderTargetHandle target =
        device->CreateRenderTarget(c.width, c.height, engine::TextureFilter::kNearest, true);
    // Twice: the first frame fills the glyph atlas.
    renderer.Draw(game.world(), c.width, c.height, target);
    renderer.Draw(game.world(), c.width, c.height, target);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(c.width) * c.height * 4);
    device->BindRenderTarget(target);
    device->ReadPixels(0, 0, c.width, c.height, pixels);
    if (HasFailure())
      platform::sdl::SavePngScreenshot(*device, c.width, c.height, png);
    device->BindRenderTarget({});
    device->DestroyRenderTarget(target);
    return pixels;
  }

  // Sixty frames drawn, once the screen's texts and glides have been drawn, allocate nothing.
  void ExpectWarmFramesAllocateNothing(const ScreenCase& c);

  static inline platform::sdl::SdlWindow* window = nullptr;
  static inline platform::gles::GlDevice* device = nullptr;
  static inline engine::FontFace* regular = nullptr;
  static inline engine::FontFace* bold = nullptr;
  GameWorld game;
};

TEST_P(MenuScreens, TextsFitInGlyphsTheFontsHaveAndNothingOverlapsOrLeavesTheScreen) {
  const ScreenCase c = GetParam();
  Open(c);
  const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
  const Seen seen = Visible(c);
  ASSERT_FALSE(seen.labels.empty());
  std::vector<std::pair<const engine::Label*, engine::Rect>> texts;
  for (const engine::Label* label : seen.labels) {
    const std::string path = engine::World::PathOf(label->object());
    const SetText set = Lay(*label);
    const engine::Rect place = label->GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_TRUE(set.all_glyphs) << path << " \"" << label->text << "\" lacks" << set.missing;
    EXPECT_TRUE(Inside(place, w, h)) << path;
    EXPECT_LE(set.box.width, place.width + 1) << path << " \"" << label->text << "\"";
    EXPECT_LE(set.box.height, place.height + 1) << path << " \"" << label->text << "\"";
    texts.emplace_back(label, set.box);
  }
  for (std::size_t i = 0; i < texts.size(); ++i) {
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      EXPECT_FALSE(Overlap(texts[i].second, texts[j].second))
          << engine::World::PathOf(texts[i].first->object()) << " and "
          << engine::World::PathOf(texts[j].first->object());
    }
  }
  // A banner advert takes a strip along the bottom edge; no control lies under it.
  const float banner = 50 * platform::local::kCanvasUnitsPerPoint *
                       game->FindByPath("Canvas")->GetComponent<engine::Canvas>()->Scale().scale;
  for (std::size_t i = 0; i < seen.controls.size(); ++i) {
    const engine::Rect a = seen.controls[i]->GetComponent<engine::RectTransform>()->ScreenRect();
    const std::string path = engine::World::PathOf(*seen.controls[i]);
    EXPECT_TRUE(Inside(a, w, h)) << path;
    EXPECT_GE(a.y, banner) << path;
    for (std::size_t j = i + 1; j < seen.controls.size(); ++j) {
      const engine::Rect b = seen.controls[j]->GetComponent<engine::RectTransform>()->ScreenRect();
      EXPECT_FALSE(Overlap(a, b)) << path << " and " << engine::World::PathOf(*seen.controls[j]);
    }
    // A text beside a control, not in it, stays off it.
    for (const auto& [label, box] : texts) {
      if (!Below(label->object(), *seen.controls[i])) {
        EXPECT_FALSE(Overlap(a, box)) << path << " and " << engine::World::PathOf(label->object());
      }
    }
  }
}

TEST_P(MenuScreens, ThePictureShowsEveryText) {
  const ScreenCase c = GetParam();
  Open(c);
  const std::filesystem::path png = std::filesystem::path(::testing::TempDir()) /
                                    (std::string("menu_") + NameOf(c.screen) + "_" + c.language +
                                     "_" + std::to_string(c.width) + ".png");
  const Seen seen = Visible(c);
  std::vector<std::uint8_t> pixels = Draw(c, png);
  std::set<std::uint32_t> colours;
  for (std::size_t i = 0; i + 3 < pixels.size(); i += 4)
    colours.insert(pixels[i] << 16 | pixels[i + 1] << 8 | pixels[i + 2]);
  EXPECT_GE(colours.size(), 200u) << "space, panels, controls and anti-aliased text";
  const auto luma = [&](int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * c.width + x) * 4;
    return (2 * pixels[at] + 5 * pixels[at + 1] + pixels[at + 2]) / 8;
  };
  // Glyphs stand out from what lies under them: a wide range of brightness in the text's box.
  for (const engine::Label* label : seen.labels) {
    const engine::Rect box = Lay(*label).box;
    int lo = 255, hi = 0;
    for (int y = std::max(0, static_cast<int>(box.y));
         y < std::min(c.height, static_cast<int>(box.y + box.height)); ++y) {
      for (int x = std::max(0, static_cast<int>(box.x));
           x < std::min(c.width, static_cast<int>(box.x + box.width)); ++x) {
        lo = std::min(lo, luma(x, y));
        hi = std::max(hi, luma(x, y));
      }
    }
    EXPECT_GE(hi - lo, 60) << engine::World::PathOf(label->object()) << " \"" << label->text
                           << "\" is not seen; the picture is " << png;
  }
  if (HasFailure())
    Draw(c, png);
}

void MenuScreens::ExpectWarmFramesAllocateNothing(const ScreenCase& c) {
  Open(c);
  engine::RendererOptions options;
  options.fonts = {regular, bold};
  engine::Renderer renderer(*device, options);
  const engine::RenderTargetHandle target =
      device->CreateRenderTarget(c.width, c.height, engine::TextureFilter::kNearest, true);
  const auto frames = [&](int count) {
    for (int i = 0; i < count; ++i) {
      game.Frames(1);
      renderer.Draw(game.world(), c.width, c.height, target);
    }
  };
  // Warm: each card's texts have been drawn once and the batch has held two balls in a glide.
  auto* shop = game->FindComponent<BallShopScroll>();
  if (shop) {
    shop->ButRigth();
    frames(30);
    shop->ButLeft();
  }
  frames(30);
  // Something moving while measured: the balls turn and the row glides. (A label whose text
  // changes, the counting balance, has its runs parsed anew by the renderer.)
  if (shop)
    shop->ButRigth();
  EXPECT_EQ(engine::test_support::CountAllocations([&] { frames(60); }), 0);
  device->DestroyRenderTarget(target);
}

TEST_P(MenuScreens, FramesAllocateNothingOnceWarm) {
  ExpectWarmFramesAllocateNothing(GetParam());
}

// The settings windows' layout and texts are checked by the settings screens' own look test;
// here their frames are measured as the other windows' are, on the phone-sized screen (the
// allocations do not depend on the size).
struct SettingsWindowFrames : MenuScreens {};

TEST_P(SettingsWindowFrames, AllocateNothingOnceWarm) {
  ExpectWarmFramesAllocateNothing(GetParam());
}

std::vector<ScreenCase> AllCases(std::initializer_list<Screen> screens, bool large_too = true) {
  std::vector<ScreenCase> cases;
  for (Screen s : screens) {
    for (const char* language : {"ENG", "RUS"}) {
      if (large_too) {
        cases.push_back({s, language, 1080, 1920});
        // Landscape desktop windows: 16:9, 16:9 small, 21:9.
        cases.push_back({s, language, 1920, 1080});
        cases.push_back({s, language, 1280, 720});
        cases.push_back({s, language, 2100, 900});
      }
      cases.push_back({s, language, 540, 960});
    }
  }
  return cases;
}

std::string CaseName(const ::testing::TestParamInfo<ScreenCase>& info) {
  const ScreenCase& c = info.param;
  return std::string(NameOf(c.screen)) + "_" + c.language + "_" + std::to_string(c.width);
}

INSTANTIATE_TEST_SUITE_P(
    Menu, MenuScreens,
    ::testing::ValuesIn(AllCases({Screen::kMain, Screen::kDailyBonus, Screen::kRate, Screen::kShop,
                                  Screen::kNoDiamonds, Screen::kQuit, Screen::kLoading})),
    CaseName);
INSTANTIATE_TEST_SUITE_P(Menu, SettingsWindowFrames,
                         ::testing::ValuesIn(AllCases({Screen::kSettings, Screen::kMoreSettings},
                                                      /*large_too=*/false)),
                         CaseName);

}  // namespace
}  // namespace starbore::testing
