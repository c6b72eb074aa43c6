/*
 * Filters, sorts and deduplicates its own by-value list of display sizes.
 */
#include "platform/sdl/display_modes.h"

#include <algorithm>

namespace engine {

std::vector<Resolution> SortedUniqueResolutions(std::vector<Resolution> modes) {
  std::erase_if(modes, [](const Resolution& r) { return r.width <= 0 || r.height <= 0; });
  std::sort(modes.begin(), modes.end(), [](const Resolution& a, const Resolution& b) {
    return a.width != b.width ? a.width < b.width : a.height < b.height;
  });
  // std::unique drops only adjacent repeats, so the sort must come first: 800x600, 1024x768,
  // 800x600 ends as two entries.
  modes.erase(std::unique(modes.begin(), modes.end()), modes.end());
  return modes;
}

}  // namespace engine
