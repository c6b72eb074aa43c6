// The window's placement file: any text is a placement within the limits or nothing, and a
// placement writes out as text that reads back the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/sdl/window_geometry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using platform::sdl::WindowGeometry;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<WindowGeometry> geometry = platform::sdl::ParseWindowGeometry(text);
  if (!geometry)
    return 0;
  if (geometry->width < WindowGeometry::kMinimumSize ||
      geometry->width > WindowGeometry::kMaximumSize ||
      geometry->height < WindowGeometry::kMinimumSize ||
      geometry->height > WindowGeometry::kMaximumSize ||
      geometry->x < -WindowGeometry::kMaximumOffset ||
      geometry->x > WindowGeometry::kMaximumOffset ||
      geometry->y < -WindowGeometry::kMaximumOffset || geometry->y > WindowGeometry::kMaximumOffset)
    __builtin_trap();
  const std::optional<WindowGeometry> again =
      platform::sdl::ParseWindowGeometry(platform::sdl::FormatWindowGeometry(*geometry));
  if (again != geometry)
    __builtin_trap();
  return 0;
}
