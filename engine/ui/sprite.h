// A named picture for interface images and track decals: which texture, which part of it.
#pragma once

#include <string>

#include "engine/core/math.h"

namespace engine {

struct Sprite {
  std::string sprite_name;
  std::string texture;  // texture asset name; empty: a plain white quad tinted by colour
  Vec2 uv_min{0, 0};    // the part of the texture, in 0..1
  Vec2 uv_max{1, 1};

  const std::string& name() const { return sprite_name; }
};

}  // namespace engine
