// An RGBA8 picture made by the game's own code (tube panels, ball skins, the sky), handed to the
// renderer by name. Four bytes a pixel, unpremultiplied alpha; row y holds texture coordinate
// v = (y + 0.5) / height, so the first row is where meshes put v = 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct TextureImage {
  std::string texture_name;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

  const std::string& name() const { return texture_name; }
};

}  // namespace engine
