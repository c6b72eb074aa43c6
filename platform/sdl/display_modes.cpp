/*
 * Cleans the raw mode list in three steps: empty sizes out, sort, repeats out.
 */
#include "platform/sdl/display_modes.h"

#include <algorithm>

namespace platform::sdl {

std::vector<engine::Resolution> SortedUniqueResolutions(std::vector<engine::Resolution> modes) {
  std::erase_if(modes, [](const engine::Resolution& r) { return r.width <= 0 || r.height <= 0; });
  std::sort(modes.begin(), modes.end(),
            [](const engine::Resolution& a, const engine::Resolution& b) {
              return a.width != b.width ? a.width < b.width : a.height < b.height;
            });
  // unique drops only neighbouring repeats, so it relies on the sort above.
  modes.erase(std::unique(modes.begin(), modes.end()), modes.end());
  return modes;
}

}  // namespace platform::sdl
