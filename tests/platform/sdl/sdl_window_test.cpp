#include "platform/sdl/sdl_window.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/screen.h"
// Last: Xlib's macros (None, True, False) would break the headers above.
// clang-format off
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
// clang-format on

namespace engine {
namespace {

struct SdlWindowFixture : ::testing::Test {
  void SetUp() override {
    if (!std::getenv("DISPLAY"))
      GTEST_SKIP() << "needs a display: run under tools/xvfb-run-tests";
    folder = std::filesystem::path(::testing::TempDir()) /
             ("window_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    options.placement_file = folder / "window.txt";
    log.AddListener([this](std::string_view line) { lines.emplace_back(line); });
  }
  void TearDown() override {
    window.reset();
    std::filesystem::remove_all(folder);
  }
  void Open() {
    window = platform::sdl::SdlWindow::Open(options, log);
    ASSERT_TRUE(window) << (lines.empty() ? "" : lines.back());
  }
  // Lets the X server and SDL settle a change, handing the events to the window.
  void Settle() {
    for (int i = 0; i < 20; ++i) {
      SDL_Event event;
      while (SDL_PollEvent(&event))
        window->HandleEvent(event);
      SDL_Delay(10);
    }
  }
  // Where the X server really has the window's picture, which is what the player sees: SDL's
  // own idea of the window can differ when no window manager carried out a change.
  SDL_Rect RealPlace() const {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    SDL_Rect place{};
    if (!SDL_GetWindowWMInfo(window->sdl_window(), &info) || info.subsystem != SDL_SYSWM_X11)
      return place;
    ::Display* display = info.info.x11.display;
    XWindowAttributes attributes;
    ::Window child;
    XSync(display, False);
    XGetWindowAttributes(display, info.info.x11.window, &attributes);
    XTranslateCoordinates(display, info.info.x11.window, DefaultRootWindow(display), 0, 0, &place.x,
                          &place.y, &child);
    place.w = attributes.width;
    place.h = attributes.height;
    return place;
  }
  // Settles until the X server has the window at `width` by `height` (a loaded machine takes its
  // time), and says where it is.
  SDL_Rect SettleAt(int width, int height) {
    SDL_Rect place = RealPlace();
    for (int i = 0; i < 50 && (place.w != width || place.h != height); ++i) {
      Settle();
      place = RealPlace();
    }
    return place;
  }
  static SDL_Event Key(SDL_Keycode key, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    return e;
  }

  std::filesystem::path folder;
  platform::sdl::WindowOptions options;
  Log log;
  std::vector<std::string> lines;
  std::unique_ptr<platform::sdl::SdlWindow> window;
  Screen screen;
};

TEST_F(SdlWindowFixture, OpensWhereItWasLeftAndRemembersTheNewPlace) {
  platform::sdl::SaveWindowGeometry(options.placement_file, {30, 40, 400, 500, false}, log);
  Open();
  Settle();
  EXPECT_EQ(window->window_width(), 400);
  EXPECT_EQ(window->window_height(), 500);
  int x = 0, y = 0;
  SDL_GetWindowPosition(window->sdl_window(), &x, &y);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 40);
  SDL_SetWindowSize(window->sdl_window(), 360, 480);
  Settle();
  window.reset();
  EXPECT_EQ(platform::sdl::LoadWindowGeometry(options.placement_file, log),
            (platform::sdl::WindowGeometry{30, 40, 360, 480, false}));
  EXPECT_TRUE(lines.empty()) << lines.front();
}

TEST_F(SdlWindowFixture, DamagedPlacementMeansDefaultsAndOneLine) {
  std::ofstream(options.placement_file) << "width=\x01\x02\n";
  options.default_width = 300;
  options.default_height = 400;
  Open();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("damaged"), std::string::npos);
  EXPECT_EQ(window->window_width(), 300);
  EXPECT_EQ(window->window_height(), 400);
  window.reset();
  EXPECT_TRUE(platform::sdl::LoadWindowGeometry(options.placement_file, log)) << "rewritten whole";
}

TEST_F(SdlWindowFixture, ReportsItselfToTheScreenAndCarriesOutRequests) {
  // The forced size decides the opening size here; no placement file exists in the fresh folder.
  options.forced_width = 320;
  options.forced_height = 480;
  Open();
  window->SyncScreen(screen);
  EXPECT_EQ(screen.width(), window->pixel_width());
  EXPECT_EQ(screen.height(), window->pixel_height());
  EXPECT_EQ(screen.width(), 320);
  EXPECT_FALSE(screen.full_screen());
  ASSERT_FALSE(screen.resolutions().empty());
  for (std::size_t i = 1; i < screen.resolutions().size(); ++i) {
    const Resolution &a = screen.resolutions()[i - 1], &b = screen.resolutions()[i];
    // Strictly rising by width, then height, which also rules out duplicates: 800x600 may follow
    // 640x480 but not another 800x600.
    EXPECT_TRUE(a.width < b.width || (a.width == b.width && a.height < b.height));
  }

  screen.SetResolution(400, 300, false);
  // The first sync takes the request and resizes the window; only the sync after Settle can report
  // the resulting 400 by 300 to the screen.
  window->SyncScreen(screen);
  Settle();
  window->SyncScreen(screen);
  EXPECT_EQ(screen.width(), 400);
  EXPECT_EQ(screen.height(), 300);
  EXPECT_TRUE(screen.TakeRequests().empty()) << "each request is carried out once";

  screen.SetSleepTimeout(Screen::kNeverSleep);
  window->SyncScreen(screen);
  EXPECT_FALSE(SDL_IsScreenSaverEnabled());
  screen.SetSleepTimeout(Screen::kSystemSetting);
  window->SyncScreen(screen);
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

TEST_F(SdlWindowFixture, FullScreenKeysToggleAndTheWindowedPlaceSurvives) {
  platform::sdl::SaveWindowGeometry(options.placement_file, {20, 20, 360, 480, false}, log);
  Open();
  Settle();
  window->HandleEvent(Key(SDLK_F11));
  Settle();
  window->SyncScreen(screen);
  EXPECT_TRUE(window->full_screen());
  EXPECT_TRUE(screen.full_screen());
  SDL_Rect display;
  ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
  EXPECT_EQ(window->window_width(), display.w);
  // The picture fills the display and fits it: none of it off the screen, no corner of it.
  const SDL_Rect place = SettleAt(display.w, display.h);
  EXPECT_EQ(place.x, display.x);
  EXPECT_EQ(place.y, display.y);
  EXPECT_EQ(place.w, display.w);
  EXPECT_EQ(place.h, display.h);
  EXPECT_EQ(window->pixel_width(), display.w);
  EXPECT_EQ(window->pixel_height(), display.h);

  // Quitting while full screen keeps the windowed size for later, and the full-screen state.
  window->SavePlacement();
  EXPECT_EQ(platform::sdl::LoadWindowGeometry(options.placement_file, log),
            (platform::sdl::WindowGeometry{20, 20, 360, 480, true}));

  window->HandleEvent(Key(SDLK_RETURN, KMOD_RALT));
  Settle();
  window->SyncScreen(screen);
  EXPECT_FALSE(screen.full_screen());
  EXPECT_EQ(window->window_width(), 360);
  EXPECT_EQ(window->window_height(), 480);
  window->HandleEvent(Key(SDLK_RETURN));
  Settle();
  EXPECT_FALSE(window->full_screen()) << "Enter alone is not the full-screen key";
  EXPECT_EQ(SettleAt(360, 480).w, 360);
}

TEST_F(SdlWindowFixture, AFullScreenRequestSetsTheModeAndOnlyThePlayersChoiceSwitches) {
  platform::sdl::SaveWindowGeometry(options.placement_file, {20, 20, 360, 480, false}, log);
  Open();
  Settle();
  window->SyncScreen(screen);
  ASSERT_FALSE(screen.resolutions().empty());
  const Resolution largest = screen.resolutions().back();
  // What a launch does with the stored resolution: the window stays as the player left it.
  screen.SetResolution(largest.width, largest.height, true);
  window->SyncScreen(screen);
  Settle();
  window->SyncScreen(screen);
  EXPECT_FALSE(screen.full_screen());
  EXPECT_EQ(SettleAt(360, 480).w, 360);
  // The settings' apply switches.
  screen.ChooseResolution(largest.width, largest.height, true);
  window->SyncScreen(screen);
  Settle();
  window->SyncScreen(screen);
  EXPECT_TRUE(screen.full_screen());
  EXPECT_EQ(SettleAt(screen.width(), screen.height()).w, screen.width());
  window.reset();
  EXPECT_TRUE(platform::sdl::LoadWindowGeometry(options.placement_file, log)->full_screen);
  // The next launch opens as it was left: full screen, filling the display.
  Open();
  Settle();
  window->SyncScreen(screen);
  EXPECT_TRUE(screen.full_screen());
  SDL_Rect display;
  ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
  const SDL_Rect place = SettleAt(display.w, display.h);
  EXPECT_EQ(place.w, display.w);
  EXPECT_EQ(place.h, display.h);
}

}  // namespace
}  // namespace engine
