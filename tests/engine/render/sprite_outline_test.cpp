// The parts of a sprite's picture that show: what has alpha is covered, filtering's reach
// included; what cannot show is left out.
#include "engine/render/sprite_outline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/render/texture_image.h"

namespace engine {
namespace {

// A 64 x 64 sheet whose alpha is `alpha(x, y)`; the sprite is its left half.
TextureImage Sheet(const std::function<bool(int, int)>& alpha) {
  TextureImage image;
  image.width = image.height = 64;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x)
      image.rgba.insert(image.rgba.end(),
                        {255, 255, 255, static_cast<std::uint8_t>(alpha(x, y) ? 255 : 0)});
  }
  return image;
}

bool Covered(const std::vector<SpritePart>& parts, Vec2 at) {
  for (const SpritePart& p : parts) {
    if (at.x >= p.min.x && at.x <= p.max.x && at.y >= p.min.y && at.y <= p.max.y)
      return true;
  }
  return false;
}

float Area(const std::vector<SpritePart>& parts) {
  float area = 0;
  for (const SpritePart& p : parts)
    area += (p.max.x - p.min.x) * (p.max.y - p.min.y);
  return area;
}

TEST(SpriteOutline, CoversWhatShowsAndLeavesOutWhatCannot) {
  const auto radius = [](int x, int y) { return std::hypot(x + 0.5f - 16, y + 0.5f - 32); };
  const struct {
    std::string name;
    std::function<bool(int, int)> alpha;
    int parts;       // -1: not checked
    float max_area;  // of the sprite's square
  } cases[] = {
      {"opaque", [](int, int) { return true; }, 1, 1},
      {"empty", [](int, int) { return false; }, 0, 0},
      {"disc", [&](int x, int y) { return radius(x, y) < 14; }, -1, 0.9f},
      {"ring", [&](int x, int y) { return radius(x, y) > 10 && radius(x, y) < 15; }, -1, 0.75f},
      // Beyond the sprite: the neighbour on the sheet is read by filtering at the edge.
      {"neighbour", [](int x, int) { return x == 32; }, -1, 0.1f},
  };
  for (const auto& c : cases) {
    const TextureImage image = Sheet(c.alpha);
    const auto parts = VisibleParts(image, {0, 0}, {0.5f, 1});
    if (c.parts >= 0) {
      EXPECT_EQ(static_cast<int>(parts.size()), c.parts) << c.name;
    }
    EXPECT_LE(Area(parts), c.max_area) << c.name;
    // Every texel with alpha, and every texel beside one, lies in a part.
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 32; ++x) {
        bool near = false;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx)
            near = near || (x + dx >= 0 && y + dy >= 0 && y + dy < 64 && c.alpha(x + dx, y + dy));
        }
        if (near) {
          EXPECT_TRUE(Covered(parts, {(x + 0.5f) / 32, (y + 0.5f) / 64}))
              << c.name << " texel " << x << "," << y;
        }
      }
    }
  }
  // The ring's middle is left out.
  EXPECT_FALSE(Covered(VisibleParts(Sheet(cases[3].alpha), {0, 0}, {0.5f, 1}), {0.5f, 0.5f}));
}

}  // namespace
}  // namespace engine
