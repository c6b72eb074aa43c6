// Build tool of the browser build: draws the game's icon at the sizes given and writes each as
// a PNG, for the page's manifest. Usage: starbore-icon FOLDER SIZE...; writes icon-SIZE.png.
#include <cstdio>
#include <cstdlib>
#include <string>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "scenes/art/icon_art.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: starbore-icon FOLDER SIZE...\n");
    return 2;
  }
  for (int i = 2; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < 16 || size > 1024) {
      std::fprintf(stderr, "starbore-icon: %s is not a size from 16 to 1024\n", argv[i]);
      return 2;
    }
    const engine::TextureImage icon = starbore::art::MakeIcon(size);
    const std::string file = std::string(argv[1]) + "/icon-" + std::to_string(size) + ".png";
    if (!stbi_write_png(file.c_str(), size, size, 4, icon.rgba.data(), size * 4)) {
      std::fprintf(stderr, "starbore-icon: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}
