// Saves what the render device's bound target shows (normally the finished frame, before it is
// presented) as a PNG file.
#pragma once

#include <filesystem>
#include <string>

namespace engine {
class RenderDevice;
}  // namespace engine

namespace platform::sdl {

// Reads width x height pixels from the bottom-left corner, turns them top row first as image
// files are, and makes them opaque: the window's alpha channel is not meant to be seen.
// Returns an empty string, or what went wrong.
std::string SavePngScreenshot(engine::RenderDevice& device, int width, int height,
                              const std::filesystem::path& file);

}  // namespace platform::sdl
