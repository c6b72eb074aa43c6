#include "platform/sdl/sdl_window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "platform/sdl/display_modes.h"

namespace platform::sdl {
namespace {

// The steady clock never jumps when the system time is set; only differences between two readings
// mean anything.
double NowSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::vector<DisplayArea> DisplayAreas() {
  std::vector<DisplayArea> areas;
  // A failed count is negative, so the loop is skipped and the list comes back empty.
  int count = SDL_GetNumVideoDisplays();
  for (int i = 0; i < count; ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayBounds(i, &r) == 0)
      areas.push_back({r.x, r.y, r.w, r.h});
  }
  return areas;
}

// The default size scaled down, aspect kept, to fit 90% of the primary display's usable area.
void FitToDisplay(int& width, int& height) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
    return;
  // The 1.0 keeps the window from being enlarged. A 1280x720 default on a 1024x768 area gets
  // min(1, 0.72, 0.96) = 0.72, about 921x518 before the minimum size is applied.
  double scale = std::min({1.0, 0.9 * usable.w / width, 0.9 * usable.h / height});
  width = std::max(WindowGeometry::kMinimumSize, static_cast<int>(width * scale));
  height = std::max(WindowGeometry::kMinimumSize, static_cast<int>(height * scale));
}

// Real coordinates rather than SDL's centring sentinel, so the windowed place is always one
// that can be written down and read back.
void CenterOnPrimaryDisplay(WindowGeometry& geometry) {
  // Preset to the window's own size, so if the query fails and leaves it alone, both offsets are
  // zero and the window goes to (0, 0). On a 1920x1040 area at the origin, a 1280x720 window lands
  // at (320, 160).
  SDL_Rect usable{0, 0, geometry.width, geometry.height};
  SDL_GetDisplayUsableBounds(0, &usable);
  geometry.x = usable.x + (usable.w - geometry.width) / 2;
  geometry.y = usable.y + (usable.h - geometry.height) / 2;
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options, const engine::Log& log) {
  // EGL is the ES context's own path; asking GLX for an ES profile is not dependable, under
  // Xvfb with Mesa in particular.
  SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log.Write(std::string("Window: no video: ") + SDL_GetError());
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);

  std::optional<WindowGeometry> remembered;
  if (!options.placement_file.empty())
    remembered = LoadWindowGeometry(options.placement_file, log);
  WindowGeometry geometry{0, 0, options.default_width, options.default_height, false};
  if (remembered)
    geometry = *remembered;
  else
    FitToDisplay(geometry.width, geometry.height);
  if (options.forced_width > 0 && options.forced_height > 0) {
    geometry.width = options.forced_width;
    geometry.height = options.forced_height;
    geometry.full_screen = false;
  }
  if (!remembered || !IsOnSomeDisplay(geometry, DisplayAreas()))
    CenterOnPrimaryDisplay(geometry);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
  if (options.hidden)
    flags |= SDL_WINDOW_HIDDEN;
  SDL_Window* window = SDL_CreateWindow(options.title.c_str(), geometry.x, geometry.y,
                                        geometry.width, geometry.height, flags);
  if (!window) {
    log.Write(std::string("Window: cannot open: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    log.Write(std::string("Window: no OpenGL ES 2 context: ") + SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  bool vsync = options.paced && SDL_GL_SetSwapInterval(1) == 0;
  if (!options.paced)
    SDL_GL_SetSwapInterval(0);
  SDL_DisplayMode mode;
  double display_hz = 0;
  if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window)), &mode) == 0)
    display_hz = mode.refresh_rate;

  std::unique_ptr<SdlWindow> result(
      new SdlWindow(options, log, window, context, vsync, display_hz));
  result->windowed_ = geometry;
  result->windowed_.full_screen = false;
  result->TrackWindowedPlacement();
  if (geometry.full_screen)
    result->EnterFullScreen();
  return result;
}

SdlWindow::SdlWindow(const WindowOptions& options, const engine::Log& log, SDL_Window* window,
                     void* context, bool vsync, double display_hz)
    : log_(&log),
      window_(window),
      context_(context),
      vsync_(vsync),
      pacer_(display_hz, vsync, options.paced),
      placement_file_(options.placement_file) {
  RefreshModes();
}

SdlWindow::~SdlWindow() {
  // Saving asks the live window for its flags and placement, so it comes before anything is
  // destroyed. The context then goes before its window, and the window before the video subsystem.
  SavePlacement();
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::SavePlacement() {
  if (placement_file_.empty())
    return;
  if (!full_screen())
    TrackWindowedPlacement();
  // Size and place stay those of the ordinary window even if full screen is on; only the flag
  // records it, so the next launch can open full screen and still return to them.
  WindowGeometry saved = windowed_;
  saved.full_screen = full_screen();
  SaveWindowGeometry(placement_file_, saved, *log_);
}

void SdlWindow::TrackWindowedPlacement() {
  if (full_screen_)
    return;
  Uint32 flags = SDL_GetWindowFlags(window_);
  // A maximised or full-screen window's size is the display's, not the player's choice.
  if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))
    return;
  SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
  // The place a window opens at is its frame's: the client area sits inside the window
  // manager's border, and remembering the client's would move the window down by the title
  // bar's height at every launch.
  int top = 0, left = 0;
  if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) == 0) {
    windowed_.x -= left;
    windowed_.y -= top;
  }
  SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
  windowed_.width =
      std::clamp(windowed_.width, WindowGeometry::kMinimumSize, WindowGeometry::kMaximumSize);
  windowed_.height =
      std::clamp(windowed_.height, WindowGeometry::kMinimumSize, WindowGeometry::kMaximumSize);
}

void SdlWindow::RefreshModes() {
  int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  std::vector<engine::Resolution> modes;
  int count = SDL_GetNumDisplayModes(display);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(display, i, &mode) == 0)
      modes.push_back({mode.w, mode.h});
  }
  modes_ = SortedUniqueResolutions(std::move(modes));
  modes_changed_ = true;
}

void SdlWindow::HandleEvent(const SDL_Event& event) {
  if (event.type == SDL_WINDOWEVENT && event.window.windowID == SDL_GetWindowID(window_)) {
    switch (event.window.event) {
      case SDL_WINDOWEVENT_MOVED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        TrackWindowedPlacement();
        KeepCoveringTheDisplay();
        break;
      case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        RefreshModes();
        break;
      default:
        break;
    }
  } else if (event.type == SDL_DISPLAYEVENT) {
    RefreshModes();
  } else if (event.type == SDL_KEYDOWN && !event.key.repeat) {
    SDL_Keycode key = event.key.keysym.sym;
    bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
    if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER)))
      ToggleFullScreen();
  }
}

void SdlWindow::ToggleFullScreen() {
  if (full_screen())
    LeaveFullScreen();
  else
    EnterFullScreen();
}

void SdlWindow::EnterFullScreen() {
  TrackWindowedPlacement();
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  SDL_Rect bounds;
  SDL_DisplayMode desktop;
  if (SDL_GetDisplayBounds(display, &bounds) != 0 ||
      SDL_GetDesktopDisplayMode(display, &desktop) != 0) {
    log_->Write(std::string("Window: cannot go full screen: ") + SDL_GetError());
    return;
  }
  // A mode of its own, chosen in the settings, needs the display switched to it.
  if (full_screen_mode_ &&
      (full_screen_mode_->width != desktop.w || full_screen_mode_->height != desktop.h)) {
    SDL_DisplayMode wanted{};
    wanted.w = full_screen_mode_->width;
    wanted.h = full_screen_mode_->height;
    SDL_DisplayMode closest;
    if (SDL_GetClosestDisplayMode(display, &wanted, &closest) &&
        SDL_SetWindowDisplayMode(window_, &closest) == 0 &&
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) == 0) {
      full_screen_ = true;
      display_mode_switched_ = true;
      return;
    }
    log_->Write("Window: the display has no " + std::to_string(wanted.w) + " x " +
                std::to_string(wanted.h) + " mode; full screen at the desktop's");
  }
  // At the desktop's own mode full screen is a bare window over the whole display. SDL's
  // full-screen flag asks the window manager to resize the window: without one (and under some)
  // the window keeps its size while the game draws for the display's, a cropped corner.
  SDL_SetWindowBordered(window_, SDL_FALSE);
  SDL_SetWindowPosition(window_, bounds.x, bounds.y);
  SDL_SetWindowSize(window_, bounds.w, bounds.h);
  SDL_RaiseWindow(window_);
  full_screen_ = true;
  cover_bounds_ = {bounds.x, bounds.y, bounds.w, bounds.h};
  cover_corrections_ = 0;
}

void SdlWindow::KeepCoveringTheDisplay() {
  if (!full_screen_ || display_mode_switched_ || cover_corrections_ >= kMostCoverCorrections)
    return;
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  SDL_GetWindowSize(window_, &w, &h);
  const DisplayArea& want = cover_bounds_;
  if (x == want.x && y == want.y && w == want.width && h == want.height)
    return;
  // A window manager that keeps its title bar on a bare window puts the picture below it, and
  // its bottom off the screen: moved up by the difference, the picture covers the display.
  ++cover_corrections_;
  SDL_SetWindowPosition(window_, want.x - (x - want.x), want.y - (y - want.y));
  SDL_SetWindowSize(window_, want.width, want.height);
}

void SdlWindow::LeaveFullScreen() {
  if (display_mode_switched_ && SDL_SetWindowFullscreen(window_, 0) != 0) {
    log_->Write(std::string("Window: cannot leave full screen: ") + SDL_GetError());
    return;
  }
  display_mode_switched_ = false;
  full_screen_ = false;
  SDL_SetWindowBordered(window_, SDL_TRUE);
  SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
  SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
}

void SdlWindow::ApplyRequest(const engine::ResolutionRequest& request) {
  if (request.fullscreen) {
    // The mode for full screen; the window switches only when the player chose it just now,
    // or is full screen already and takes the new mode.
    const engine::Resolution mode{request.width, request.height};
    const bool changed = full_screen_mode_ != mode;
    full_screen_mode_ = mode;
    if (request.switch_now || (full_screen() && changed)) {
      if (full_screen())
        LeaveFullScreen();
      EnterFullScreen();
    }
    return;
  }
  if (full_screen())
    LeaveFullScreen();
  SDL_SetWindowSize(
      window_,
      std::clamp(request.width, WindowGeometry::kMinimumSize, WindowGeometry::kMaximumSize),
      std::clamp(request.height, WindowGeometry::kMinimumSize, WindowGeometry::kMaximumSize));
}

void SdlWindow::ApplySleepTimeout(int timeout) {
  if (applied_sleep_timeout_ == timeout)
    return;
  applied_sleep_timeout_ = timeout;
  // The desktop offers only "never" and "as the system says"; a timeout in seconds is the latter.
  if (timeout == engine::Screen::kNeverSleep)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

void SdlWindow::SyncScreen(engine::Screen& screen) {
  for (const engine::ResolutionRequest& request : screen.TakeRequests())
    ApplyRequest(request);
  ApplySleepTimeout(screen.sleep_timeout());
  screen.SetSize(pixel_width(), pixel_height());
  screen.SetFullScreen(full_screen());
  if (modes_changed_) {
    screen.SetResolutions(modes_);
    modes_changed_ = false;
  }
}

void SdlWindow::Present() {
  SDL_GL_SwapWindow(window_);
  // The time is taken after the swap, so any wait for vsync inside it is already counted when the
  // pacer decides how long to sleep.
  double sleep_seconds = pacer_.AfterPresent(NowSeconds());
  if (sleep_seconds > 0)
    std::this_thread::sleep_for(std::chrono::duration<double>(sleep_seconds));
}

// Drawable pixels, for rendering. On a high-density display these exceed window_width and
// window_height, which are in the units of mouse events.
int SdlWindow::pixel_width() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int SdlWindow::pixel_height() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

int SdlWindow::window_width() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return w;
}

int SdlWindow::window_height() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return h;
}

bool SdlWindow::full_screen() const {
  return full_screen_;
}

}  // namespace platform::sdl
