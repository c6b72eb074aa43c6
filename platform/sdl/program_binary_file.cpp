#include "platform/sdl/program_binary_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform::sdl {
namespace {

constexpr std::size_t kHeaderBytes = sizeof ProgramBinaryFile::kMagic + sizeof(std::uint32_t);

bool ReadFully(int fd, char* out, std::size_t bytes) {
  while (bytes > 0) {
    const ssize_t got = ::read(fd, out, bytes);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      return false;
    out += got;
    bytes -= static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace

std::optional<ProgramBinaryFile> ReadProgramBinaryFile(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0)
    return std::nullopt;
  std::optional<ProgramBinaryFile> file;
  struct stat info {};
  char header[kHeaderBytes];
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
      static_cast<std::uintmax_t>(info.st_size) > kHeaderBytes &&
      static_cast<std::uintmax_t>(info.st_size) - kHeaderBytes <= kMaxProgramBinaryBytes &&
      ReadFully(fd, header, kHeaderBytes) &&
      std::memcmp(header, ProgramBinaryFile::kMagic, sizeof ProgramBinaryFile::kMagic) == 0) {
    file.emplace();
    std::memcpy(&file->format, header + sizeof ProgramBinaryFile::kMagic, sizeof file->format);
    file->binary.resize(static_cast<std::size_t>(info.st_size) - kHeaderBytes);
    if (!ReadFully(fd, file->binary.data(), file->binary.size()))
      file.reset();
  }
  ::close(fd);
  return file;
}

}  // namespace platform::sdl
