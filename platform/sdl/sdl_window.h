// The desktop game's one window and its OpenGL ES 2 context: resizable, placed and sized where the
// player left it (full screen too), F11 or Alt+Enter for full screen, presents paced to the
// display. It reports itself to engine::Screen and carries out the game's resolution and sleep
// requests: a full-screen request sets the mode full screen uses, and switches to it only when
// the player has just chosen it in the settings (or the window is full screen already).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/screen.h"
#include "platform/sdl/frame_pacer.h"
#include "platform/sdl/window_geometry.h"

struct SDL_Window;
union SDL_Event;

namespace engine {
class Log;
}  // namespace engine

namespace platform::sdl {

struct WindowOptions {
  std::string title = "Starbore";
  // Used when nothing is remembered, shrunk to fit the display; pixels.
  int default_width = 540, default_height = 960;
  // A size that wins over the remembered one (both above zero), as tests and benchmarks ask.
  int forced_width = 0, forced_height = 0;
  // False: no vsync and no frame cap, presents as fast as the GPU goes (benchmarks).
  bool paced = true;
  bool hidden = false;
  // Where the placement is remembered; empty: not remembered.
  std::filesystem::path placement_file;
};

class SdlWindow {
 public:
  // Opens the window with its context made current. Null, and one log line saying why, when
  // the video system, the window or an OpenGL ES 2 context cannot be had.
  static std::unique_ptr<SdlWindow> Open(const WindowOptions& options, const engine::Log& log);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Placement tracking, display changes and the full-screen keys.
  void HandleEvent(const SDL_Event& event);
  void ToggleFullScreen();
  // Full screen covers the whole display: at the desktop's mode a bare window over it, at a mode
  // the settings chose the display switched to that mode.
  void EnterFullScreen();
  // At the desktop's mode: puts the bare window back over the display when the window manager
  // moved it (a few times at most, so a window manager that insists wins).
  void KeepCoveringTheDisplay();
  static constexpr int kMostCoverCorrections = 3;
  // Carries out the game's resolution requests and sleep timeout, then tells it the size in
  // pixels, the full-screen modes and whether it is full screen.
  void SyncScreen(engine::Screen& screen);
  // Shows the frame; when the swap does not wait for the display, sleeps to the frame cap.
  void Present();
  // Writes the placement file now (the destructor does too).
  void SavePlacement();

  // The drawable, in pixels; and the window in the units of mouse events.
  int pixel_width() const;
  int pixel_height() const;
  int window_width() const;
  int window_height() const;
  bool full_screen() const;
  bool vsync() const { return vsync_; }
  bool capping() const { return pacer_.capping(); }
  SDL_Window* sdl_window() const { return window_; }

 private:
  SdlWindow(const WindowOptions& options, const engine::Log& log, SDL_Window* window, void* context,
            bool vsync, double display_hz);
  void TrackWindowedPlacement();
  void LeaveFullScreen();
  void RefreshModes();
  void ApplyRequest(const engine::ResolutionRequest& request);
  void ApplySleepTimeout(int timeout);

  const engine::Log* log_;
  SDL_Window* window_;
  void* context_;
  bool vsync_;
  FramePacer pacer_;
  std::filesystem::path placement_file_;
  WindowGeometry windowed_;
  std::vector<engine::Resolution> modes_;
  bool modes_changed_ = true;
  bool full_screen_ = false;
  bool display_mode_switched_ = false;
  std::optional<engine::Resolution> full_screen_mode_;  // the game's last full-screen request
  DisplayArea cover_bounds_;  // the display a bare full-screen window covers
  int cover_corrections_ = 0;
  std::optional<int> applied_sleep_timeout_;
};

}  // namespace platform::sdl
