#include "engine/prefs/atomic_text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace engine {
namespace {

// Past this many kept copies something keeps damaging the file, and keeping more helps nobody.
constexpr int kMaxDamagedCopies = 999;

std::string Describe(std::string_view what, const std::string& path, int error) {
  std::string message(what);
  message.append(" ");
  message.append(std::filesystem::path(path).filename().string());
  message.append(": ");
  message.append(std::generic_category().message(error));
  return message;
}

// Closes the descriptor when the scope ends, for the early returns below.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now, because close can report a failed write-back.
  int Close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

PreferenceFile::ReadResult ReadWhole(const std::string& path, std::size_t max_bytes) {
  PreferenceFile::ReadResult result;
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT)
      return result;
    result.status = PreferenceFile::ReadStatus::kFailed;
    result.error = Describe("cannot open", path, errno);
    return result;
  }
  result.status = PreferenceFile::ReadStatus::kFailed;
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) {
    result.error = Describe("cannot inspect", path, errno);
    return result;
  }
  if (!S_ISREG(info.st_mode)) {
    result.error = "not a regular file";
    return result;
  }
  if (static_cast<std::uintmax_t>(info.st_size) > max_bytes) {
    result.error = "larger than " + std::to_string(max_bytes) + " bytes";
    return result;
  }
  // One byte of room past the size seen above tells a file that grew since from one read whole.
  result.text.resize(static_cast<std::size_t>(info.st_size) + 1);
  std::size_t filled = 0;
  for (;;) {
    const ssize_t got = ::read(fd.get(), result.text.data() + filled, result.text.size() - filled);
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0) {
      result.error = Describe("cannot read", path, errno);
      result.text.clear();
      return result;
    }
    if (got == 0)
      break;
    filled += static_cast<std::size_t>(got);
    if (filled == result.text.size()) {
      if (filled > max_bytes) {
        result.error = "larger than " + std::to_string(max_bytes) + " bytes";
        result.text.clear();
        return result;
      }
      result.text.resize(std::min(result.text.size() * 2, max_bytes + 1));
    }
  }
  result.text.resize(filled);
  result.status = PreferenceFile::ReadStatus::kOk;
  return result;
}

// Writes `text` to `path` from scratch and returns once its bytes are on the disk.
std::string WriteDurably(const std::string& path, std::string_view text) {
  FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (fd.get() < 0)
    return Describe("cannot create", path, errno);
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t put = ::write(fd.get(), text.data() + written, text.size() - written);
    if (put < 0 && errno == EINTR)
      continue;
    if (put < 0)
      return Describe("cannot write", path, errno);
    written += static_cast<std::size_t>(put);
  }
  if (::fsync(fd.get()) != 0)
    return Describe("cannot sync", path, errno);
  if (fd.Close() != 0)
    return Describe("cannot close", path, errno);
  return {};
}

// Makes the renames inside `folder` durable.
std::string SyncFolder(const std::string& folder) {
  FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0)
    return Describe("cannot open folder", folder, errno);
  // Some file systems cannot sync a folder and say so with EINVAL; their renames are as durable
  // as they get.
  if (::fsync(fd.get()) != 0 && errno != EINVAL)
    return Describe("cannot sync", folder, errno);
  return {};
}

std::string Rename(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0)
    return Describe("cannot rename", from, errno);
  return {};
}

bool Exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

}  // namespace

AtomicTextFile::AtomicTextFile(const std::filesystem::path& path)
    : path_(path.string()),
      new_path_(path_ + ".new"),
      last_good_path_(path_ + ".bak"),
      last_good_new_path_(path_ + ".bak.new"),
      folder_(path.has_parent_path() ? path.parent_path().string() : "."),
      name_(path.filename().string()) {
  std::error_code ignored;  // a folder that cannot be made shows up as a failed save, with a cause
  std::filesystem::create_directories(folder_, ignored);
}

PreferenceFile::ReadResult AtomicTextFile::Read(Copy copy, std::size_t max_bytes) const {
  return ReadWhole(copy == Copy::kCurrent ? path_ : last_good_path_, max_bytes);
}

PreferenceFile::SetAsideResult AtomicTextFile::SetAside(Copy copy) {
  const std::string& source = copy == Copy::kCurrent ? path_ : last_good_path_;
  const std::string base = source + ".damaged";
  std::string target = base;
  for (int suffix = 1; suffix <= kMaxDamagedCopies && Exists(target); ++suffix) {
    target = base + "." + std::to_string(suffix);
  }
  SetAsideResult result;
  if (Exists(target)) {
    result.error = "no free name left for " + std::filesystem::path(base).filename().string();
    return result;
  }
  result.error = Rename(source, target);
  if (result.error.empty())
    result.error = SyncFolder(folder_);
  result.kept_as = std::filesystem::path(target).filename().string();
  return result;
}

// The current file becomes the last good copy through a hard link, so the file itself never goes
// missing; file systems without hard links get a durable copy instead.
std::string AtomicTextFile::KeepLastGood() const {
  ::unlink(last_good_new_path_.c_str());
  if (::link(path_.c_str(), last_good_new_path_.c_str()) != 0) {
    if (errno == ENOENT)
      return {};
    const ReadResult current = ReadWhole(path_, static_cast<std::size_t>(-1) / 2);
    if (current.status == ReadStatus::kMissing)
      return {};
    if (current.status == ReadStatus::kFailed)
      return current.error;
    if (std::string error = WriteDurably(last_good_new_path_, current.text); !error.empty()) {
      return error;
    }
  }
  return Rename(last_good_new_path_, last_good_path_);
}

std::string AtomicTextFile::Save(std::string_view text) {
  if (std::string error = WriteDurably(new_path_, text); !error.empty())
    return error;
  if (std::string error = KeepLastGood(); !error.empty())
    return error;
  if (std::string error = Rename(new_path_, path_); !error.empty())
    return error;
  return SyncFolder(folder_);
}

}  // namespace engine
