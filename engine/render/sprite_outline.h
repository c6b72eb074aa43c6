// The parts of a sprite's picture that show: the rectangles, in the sprite's own 0..1 square,
// that hold every texel with any alpha (and the texels filtering reaches from them). A planet's
// disc or a glow's ring drawn as these parts leaves out the transparent corners and middle,
// which a software rasterizer would otherwise blend pixel by pixel for nothing.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine {

struct TextureImage;

struct SpritePart {
  Vec2 min, max;  // 0..1 across the sprite, from its bottom-left corner
};

// The sprite's picture is the part `uv_min`..`uv_max` of `image`. Cut in a grid of at most
// `cells` a side; the whole square when nothing can be left out.
std::vector<SpritePart> VisibleParts(const TextureImage& image, Vec2 uv_min, Vec2 uv_max,
                                     int cells = 16);

}  // namespace engine
