// The window's remembered place and size between runs, kept as a few "key=value" lines in a small
// text file of the data folder.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {
class Log;
}  // namespace engine

namespace platform::sdl {

struct WindowGeometry {
  static constexpr int kMinimumSize = 160;      // pixels; smaller is a damaged file
  static constexpr int kMaximumSize = 16384;    // pixels
  static constexpr int kMaximumOffset = 65536;  // pixels either way from the origin

  // The windowed place and size (also kept while full screen, for when it ends).
  int x = 0, y = 0, width = 0, height = 0;
  bool full_screen = false;
  friend bool operator==(const WindowGeometry&, const WindowGeometry&) = default;
};

// A display's area in the desktop's coordinates, pixels.
struct DisplayArea {
  int x = 0, y = 0, width = 0, height = 0;
};

// True when enough of the window lies on some display to grab its title bar; a placement saved
// on a monitor that has since gone is not.
bool IsOnSomeDisplay(const WindowGeometry& geometry, std::span<const DisplayArea> displays);

std::string FormatWindowGeometry(const WindowGeometry& geometry);
// Every key present once with an in-range whole number; unknown keys are skipped so an older
// build still reads a newer file. Anything else is damage and reads as nothing.
std::optional<WindowGeometry> ParseWindowGeometry(std::string_view text);

// Nothing for a missing file; nothing and one log line for a damaged one.
std::optional<WindowGeometry> LoadWindowGeometry(const std::filesystem::path& file,
                                                 const engine::Log& log);
// Written next to the old file and renamed over it, so an interrupted write never leaves half a
// file. Creates the folder. A failure is logged once per call and otherwise ignored: losing the
// placement is no reason to stop.
void SaveWindowGeometry(const std::filesystem::path& file, const WindowGeometry& geometry,
                        const engine::Log& log);

}  // namespace platform::sdl
