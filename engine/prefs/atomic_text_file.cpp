#include "engine/prefs/atomic_text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Set-aside copies are numbered .damaged.1 up to this; a name past it is someone else's.
constexpr unsigned long kLastDamagedNumber = 999'999'999;

std::string FileName(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

std::string Describe(std::string_view what, const std::string& path, int error) {
  std::string message(what);
  message.append(" ");
  message.append(FileName(path));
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

bool IsRegular(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

PreferenceFile::ReadResult ReadWhole(const std::string& path, std::size_t max_bytes) {
  PreferenceFile::ReadResult result;
  // Without O_NONBLOCK a pipe in the file's place would wait for a writer that never comes.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) {
    if (errno == ENOENT)
      return result;
    result.status = PreferenceFile::ReadStatus::kUnreachable;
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

// Writes `text` to `path` from scratch and returns once its bytes are on the disk. Only a regular
// file is written: anything else at `path` (a folder, a pipe, a link) is refused and left alone.
std::string WriteDurably(const std::string& path, std::string_view text) {
  FileDescriptor fd(::open(
      path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY, 0666));
  if (fd.get() < 0)
    return Describe("cannot create", path, errno);
  if (!IsRegular(fd.get()))
    return "cannot create " + FileName(path) + ": something that is not a file is in the way";
  // What was written is removed on failure, so a full disk is not left fuller.
  auto failed = [&path](std::string_view what) {
    const int error = errno;
    ::unlink(path.c_str());
    return Describe(what, path, error);
  };
  if (::ftruncate(fd.get(), 0) != 0)
    return failed("cannot truncate");
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t put = ::write(fd.get(), text.data() + written, text.size() - written);
    if (put < 0 && errno == EINTR)
      continue;
    if (put < 0)
      return failed("cannot write");
    written += static_cast<std::size_t>(put);
  }
  if (::fsync(fd.get()) != 0)
    return failed("cannot sync");
  if (fd.Close() != 0)
    return failed("cannot close");
  return {};
}

// A name beside `base` that nothing holds, made as an empty file; empty when none can be made.
// Used when something that is not ours sits at one of the usual names.
std::string FreshName(const std::string& base) {
  std::string pattern = base + ".XXXXXX";
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0)
    return {};
  ::close(fd);
  return pattern;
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
    return Describe("cannot rename " + FileName(from) + " to", to, errno);
  return {};
}

// The number of a set-aside copy's name: `base` is 0, `base.N` is N; nothing for other names.
std::optional<unsigned long> DamagedNumber(std::string_view name, std::string_view base) {
  if (name == base)
    return 0;
  if (!name.starts_with(base) || name.size() < base.size() + 2 || name[base.size()] != '.')
    return std::nullopt;
  const std::string_view digits = name.substr(base.size() + 1);
  if (digits.front() == '0')
    return std::nullopt;
  unsigned long number = 0;
  const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (parsed.ec != std::errc() || parsed.ptr != digits.data() + digits.size() ||
      number > kLastDamagedNumber) {
    return std::nullopt;
  }
  return number;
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
  const std::string base = FileName(source) + ".damaged";
  SetAsideResult result;
  auto fail = [&](std::string error) {
    if (copy == Copy::kCurrent)
      current_damaged_ = true;
    result.error = std::move(error);
    return result;
  };

  // The copies set aside before, oldest first; a new one takes the number after the newest, so a
  // name is never reused while older ones are removed.
  std::vector<std::pair<unsigned long, std::string>> kept;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(folder_, error), end; !error && entry != end;
       entry.increment(error)) {
    std::string name = entry->path().filename().string();
    if (const std::optional<unsigned long> number = DamagedNumber(name, base))
      kept.emplace_back(*number, std::move(name));
  }
  if (error)
    return fail("cannot list the folder " + folder_ + ": " + error.message());
  std::sort(kept.begin(), kept.end());
  const unsigned long next = kept.empty() ? 0 : kept.back().first + 1;
  if (next > kLastDamagedNumber)
    return fail("no free name left for " + base);
  std::string name = next == 0 ? base : base + "." + std::to_string(next);
  const std::string target = (std::filesystem::path(folder_) / name).string();
  if (std::string moved = Rename(source, target); !moved.empty())
    return fail(std::move(moved));

  kept.emplace_back(next, name);
  for (std::size_t i = 0; i + kKeptDamagedCopies < kept.size(); ++i) {
    // Only files are removed: a folder set aside in the file's place stays for its owner.
    const std::string old = (std::filesystem::path(folder_) / kept[i].second).string();
    struct stat info {};
    if (::lstat(old.c_str(), &info) == 0 && S_ISREG(info.st_mode))
      ::unlink(old.c_str());
  }
  result.error = SyncFolder(folder_);
  result.kept_as = std::move(name);
  return result;
}

// The current file becomes the last good copy through a hard link, so the file itself never goes
// missing; file systems without hard links get a durable copy instead.
std::string AtomicTextFile::KeepLastGood() const {
  std::string fresh;
  const std::string* linked = &last_good_new_path_;
  if (::unlink(last_good_new_path_.c_str()) != 0 && errno != ENOENT) {
    // Not a leftover of ours (a folder, say): link beside it and leave it alone.
    const int error = errno;
    fresh = FreshName(last_good_new_path_);
    if (fresh.empty() || ::unlink(fresh.c_str()) != 0)
      return Describe("cannot replace", last_good_new_path_, error);
    linked = &fresh;
  }
  if (::link(path_.c_str(), linked->c_str()) != 0) {
    if (errno == ENOENT)
      return {};
    const ReadResult current = ReadWhole(path_, static_cast<std::size_t>(-1) / 2);
    if (current.status == ReadStatus::kMissing)
      return {};
    if (current.status != ReadStatus::kOk)
      return current.error;
    if (std::string error = WriteDurably(*linked, current.text); !error.empty())
      return error;
  }
  std::string error = Rename(*linked, last_good_path_);
  if (!error.empty())
    ::unlink(linked->c_str());
  return error;
}

PreferenceFile::SaveResult AtomicTextFile::Save(std::string_view text) {
  SaveResult result;
  std::string fresh;
  const std::string* written = &new_path_;
  result.error = WriteDurably(new_path_, text);
  if (!result.error.empty()) {
    // Something not ours may sit at the usual name: write beside it under a fresh one.
    fresh = FreshName(new_path_);
    if (fresh.empty())
      return result;
    if (!WriteDurably(fresh, text).empty()) {
      ::unlink(fresh.c_str());
      return result;
    }
    result.error.clear();
    written = &fresh;
  }
  // A damaged current file that could not be set aside is replaced, never kept as the last good.
  if (!current_damaged_)
    result.backup_error = KeepLastGood();
  if (std::string error = Rename(*written, path_); !error.empty()) {
    ::unlink(written->c_str());
    result.error = std::move(error);
    return result;
  }
  current_damaged_ = false;
  result.error = SyncFolder(folder_);
  return result;
}

}  // namespace engine
