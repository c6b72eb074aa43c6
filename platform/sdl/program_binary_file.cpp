#include "platform/sdl/program_binary_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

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

bool WriteFully(int fd, const char* data, std::size_t bytes) {
  while (bytes > 0) {
    const ssize_t put = ::write(fd, data, bytes);
    if (put < 0 && errno == EINTR)
      continue;
    if (put <= 0)
      return false;
    data += put;
    bytes -= static_cast<std::size_t>(put);
  }
  return true;
}

std::string ErrorText(int error) {
  return std::generic_category().message(error);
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

std::string WriteProgramBinaryFile(const std::filesystem::path& path, std::uint32_t format,
                                   std::string_view binary) {
  std::string partial = path.string() + ".partial";
  if (::unlink(partial.c_str()) != 0 && errno != ENOENT)
    return "cannot replace " + partial + ": " + ErrorText(errno);
  // O_EXCL: a file made fresh, so nothing put at the name in between is written through.
  const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0)
    return "cannot create " + partial + ": " + ErrorText(errno);
  char header[kHeaderBytes];
  std::memcpy(header, ProgramBinaryFile::kMagic, sizeof ProgramBinaryFile::kMagic);
  std::memcpy(header + sizeof ProgramBinaryFile::kMagic, &format, sizeof format);
  const bool written =
      WriteFully(fd, header, sizeof header) && WriteFully(fd, binary.data(), binary.size());
  const int write_error = errno;
  if (::close(fd) != 0 || !written) {
    const int error = written ? errno : write_error;
    ::unlink(partial.c_str());
    return "cannot write " + partial + ": " + ErrorText(error);
  }
  if (::rename(partial.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(partial.c_str());
    return "cannot rename " + partial + ": " + ErrorText(error);
  }
  return {};
}

}  // namespace platform::sdl
