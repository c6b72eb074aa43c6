// A linear RGBA colour with components in 0..1, as handed to the renderer for tinting text and
// interface quads. Defaults to opaque white, the colour that leaves a texture untinted.
#pragma once

namespace engine {

struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace engine
