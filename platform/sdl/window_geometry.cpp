/*
 * Turns a window placement into text and back, and checks a placement against the displays
 * present. Loading reads a bounded amount of the file and hands it to the parser, which yields a
 * complete set of in-range values or nothing, so a caller never gets a half-filled placement.
 * Saving formats the same five keys and swaps the finished file into place. No state is kept
 * between calls.
 */
#include "platform/sdl/window_geometry.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/log.h"

namespace platform::sdl {
namespace {

// The whole text must be the number: "540px", " 540" and an empty value all fail, and `out` is
// written only on success.
bool ParseInt(std::string_view text, int low, int high, int& out) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
    return false;
  out = value;
  return true;
}

}  // namespace

bool IsOnSomeDisplay(const WindowGeometry& g, std::span<const DisplayArea> displays) {
  constexpr int kGripPixels = 64;
  for (const DisplayArea& d : displays) {
    int left = std::max(g.x, d.x), right = std::min(g.x + g.width, d.x + d.width);
    int top = std::max(g.y, d.y), bottom = std::min(g.y + g.height, d.y + d.height);
    // Apart from a display the overlap is negative and fails too. At x=1900 on a display 1920 wide
    // only 20 columns show, under 64, so the window counts as lost. Overlaps with two displays are
    // not added up.
    if (right - left >= kGripPixels && bottom - top >= kGripPixels)
      return true;
  }
  return false;
}

std::string FormatWindowGeometry(const WindowGeometry& g) {
  std::ostringstream out;
  out << "x=" << g.x << "\ny=" << g.y << "\nwidth=" << g.width << "\nheight=" << g.height
      << "\nfullscreen=" << (g.full_screen ? 1 : 0) << "\n";
  return out.str();
}

std::optional<WindowGeometry> ParseWindowGeometry(std::string_view text) {
  struct Field {
    std::string_view key;
    int low, high;
    int value = 0;
    bool seen = false;
  };
  // The order matters: the return at the end picks values by index.
  Field fields[] = {
      {"x", -WindowGeometry::kMaximumOffset, WindowGeometry::kMaximumOffset},
      {"y", -WindowGeometry::kMaximumOffset, WindowGeometry::kMaximumOffset},
      {"width", WindowGeometry::kMinimumSize, WindowGeometry::kMaximumSize},
      {"height", WindowGeometry::kMinimumSize, WindowGeometry::kMaximumSize},
      {"fullscreen", 0, 1},
  };
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a newline leaves nothing to read, which ends the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    if (line.empty())
      continue;
    std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
      return std::nullopt;
    std::string_view key = line.substr(0, equals);
    for (Field& field : fields) {
      if (field.key != key)
        continue;
      // A repeated key is refused, even with the same value.
      if (field.seen || !ParseInt(line.substr(equals + 1), field.low, field.high, field.value))
        return std::nullopt;
      field.seen = true;
    }
  }
  for (const Field& field : fields) {
    if (!field.seen)
      return std::nullopt;
  }
  return WindowGeometry{fields[0].value, fields[1].value, fields[2].value, fields[3].value,
                        fields[4].value == 1};
}

std::optional<WindowGeometry> LoadWindowGeometry(const std::filesystem::path& file,
                                                 const engine::Log& log) {
  // Anything but a file in its place is damage; a pipe would hold the launch until written to.
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(file, error);
  if (!std::filesystem::exists(status))
    return std::nullopt;
  std::optional<WindowGeometry> geometry;
  if (std::filesystem::is_regular_file(status)) {
    std::ifstream in(file, std::ios::binary);
    // A real file is a few dozen bytes; a huge one is damage, not something to read whole.
    constexpr std::streamsize kLimitBytes = 4096;
    // One byte over the limit tells a file of exactly 4096 bytes, accepted, from a longer one.
    std::string text(kLimitBytes + 1, '\0');
    in.read(text.data(), kLimitBytes + 1);
    // A file that cannot be opened gives zero bytes, which parse as damage.
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() <= static_cast<std::size_t>(kLimitBytes))
      geometry = ParseWindowGeometry(text);
  }
  if (!geometry)
    log.Write("Window: placement file " + file.string() + " is damaged; using the defaults");
  return geometry;
}

void SaveWindowGeometry(const std::filesystem::path& file, const WindowGeometry& geometry,
                        const engine::Log& log) {
  std::error_code error;
  // An error here is not checked: without the folder, the write below fails and is logged.
  if (file.has_parent_path())
    std::filesystem::create_directories(file.parent_path(), error);
  std::filesystem::path temporary = file;
  temporary += ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << FormatWindowGeometry(geometry);
    // Pushes buffered text out so that a full disk shows in the check before the old file is
    // replaced.
    out.flush();
    if (!out) {
      log.Write("Window: could not write the placement file " + temporary.string());
      return;
    }
  }
  std::filesystem::rename(temporary, file, error);
  if (error)
    log.Write("Window: could not replace the placement file " + file.string() + ": " +
              error.message());
}

}  // namespace platform::sdl
