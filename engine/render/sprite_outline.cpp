#include "engine/render/sprite_outline.h"

#include <algorithm>
#include <cmath>

#include "engine/render/texture_image.h"

namespace engine {

std::vector<SpritePart> VisibleParts(const TextureImage& image, Vec2 uv_min, Vec2 uv_max,
                                     int cells) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() < static_cast<std::size_t>(image.width) * image.height * 4 ||
      !(uv_max.x > uv_min.x) || !(uv_max.y > uv_min.y))
    return {{{0, 0}, {1, 1}}};
  // The sprite's texels, and how many of them a cell spans.
  const float x0 = uv_min.x * static_cast<float>(image.width);
  const float y0 = uv_min.y * static_cast<float>(image.height);
  const float across = (uv_max.x - uv_min.x) * static_cast<float>(image.width);
  const float up = (uv_max.y - uv_min.y) * static_cast<float>(image.height);
  const int columns = std::clamp(static_cast<int>(across), 1, std::max(cells, 1));
  const int rows = std::clamp(static_cast<int>(up), 1, std::max(cells, 1));
  // Whether any texel that filtering reads for a pixel in the cell has alpha. Past the edge of
  // the texture the sampler clamps or wraps: the texel read is taken from the other side, which
  // covers both.
  const auto wrap = [](int i, int n) { return ((i % n) + n) % n; };
  const auto shows = [&](int column, int row) {
    const int from_x = static_cast<int>(std::floor(x0 + across * column / columns)) - 1;
    const int to_x = static_cast<int>(std::ceil(x0 + across * (column + 1) / columns)) + 1;
    const int from_y = static_cast<int>(std::floor(y0 + up * row / rows)) - 1;
    const int to_y = static_cast<int>(std::ceil(y0 + up * (row + 1) / rows)) + 1;
    for (int y = from_y; y < to_y; ++y) {
      const std::size_t line = static_cast<std::size_t>(wrap(y, image.height)) * image.width;
      for (int x = from_x; x < to_x; ++x) {
        if (image.rgba[(line + static_cast<std::size_t>(wrap(x, image.width))) * 4 + 3] != 0)
          return true;
      }
    }
    return false;
  };
  // Each row's runs of cells that show; a run that goes on from the row below, the same
  // columns, grows that row's part upwards.
  struct Run {
    int from, to;  // columns
    std::size_t part;
  };
  std::vector<SpritePart> parts;
  std::vector<Run> below, here;
  const auto u = [&](int column) { return static_cast<float>(column) / columns; };
  for (int row = 0; row < rows; ++row) {
    here.clear();
    for (int column = 0; column < columns;) {
      if (!shows(column, row)) {
        ++column;
        continue;
      }
      const int from = column;
      while (column < columns && shows(column, row))
        ++column;
      here.push_back({from, column, 0});
    }
    const bool same = here.size() == below.size() &&
                      std::equal(here.begin(), here.end(), below.begin(),
                                 [](Run a, Run b) { return a.from == b.from && a.to == b.to; });
    const float top = static_cast<float>(row + 1) / rows;
    for (std::size_t i = 0; i < here.size(); ++i) {
      if (same) {
        here[i].part = below[i].part;
        parts[here[i].part].max.y = top;
      } else {
        here[i].part = parts.size();
        parts.push_back({{u(here[i].from), static_cast<float>(row) / rows}, {u(here[i].to), top}});
      }
    }
    std::swap(below, here);
  }
  return parts;
}

}  // namespace engine
