// The file a linked GPU program is kept in between launches: a magic, the driver's binary format,
// then the binary as the driver gave it. Reading and writing it need no GL context.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::sdl {

// A program binary is a few kilobytes; anything far larger is not one of ours.
inline constexpr std::size_t kMaxProgramBinaryBytes = 16 << 20;

struct ProgramBinaryFile {
  static constexpr char kMagic[8] = {'S', 'B', 'P', 'R', 'O', 'G', '0', '1'};
  std::uint32_t format = 0;
  std::vector<char> binary;
};

// Nothing when the file is missing, not a regular file, not ours, or holds no binary or one larger
// than kMaxProgramBinaryBytes; the size is checked before the binary is read.
std::optional<ProgramBinaryFile> ReadProgramBinaryFile(const std::filesystem::path& path);

// Writes the file beside `path` and renames it into place, so a launch never reads half of one.
// Whatever sits at the name it is written under first (a pipe, a link) is replaced, never opened.
// Returns what went wrong, or an empty string.
std::string WriteProgramBinaryFile(const std::filesystem::path& path, std::uint32_t format,
                                   std::string_view binary);

}  // namespace platform::sdl
