#include "platform/sdl/png_screenshot.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/render/render_device.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace platform::sdl {

std::string SavePngScreenshot(engine::RenderDevice& device, int width, int height,
                              const std::filesystem::path& file) {
  if (width <= 0 || height <= 0)
    return "nothing to capture at " + std::to_string(width) + "x" + std::to_string(height);
  std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(height));
  device.ReadPixels(0, 0, width, height, pixels);
  std::vector<std::uint8_t> image(pixels.size());
  for (int y = 0; y < height; ++y) {
    std::memcpy(&image[static_cast<std::size_t>(y) * row],
                &pixels[static_cast<std::size_t>(height - 1 - y) * row], row);
  }
  for (std::size_t i = 3; i < image.size(); i += 4)
    image[i] = 255;
  if (!stbi_write_png(file.c_str(), width, height, 4, image.data(), static_cast<int>(row)))
    return "cannot write " + file.string();
  return {};
}

}  // namespace platform::sdl
