/*
 * Keeps an in-memory list of ids and scores, oldest first, beside one file per run on disk; boards
 * and records stay in the files and are read again when needed. The constructor loads what the
 * folder holds, Add writes a file and then lists it, Oldest reads the front run without taking it
 * out, and Remove drops it once the caller is finished with it. One mutex covers the public
 * methods, and the log callback can run while it is held, so that callback must not call back into
 * the queue.
 */
#include "platform/local/run_queue.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace platform::local {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRunSuffix = ".run";
// A queued run's file: the board's identifier, a newline, then the encoded record.
constexpr std::size_t kMaxBoardLength = 64;

// Zero-padded to 16 digits so that sorting names sorts numbers: 9 gives 0000000000000009.run,
// which comes before 0000000000000010.run.
std::string NumberedName(std::uint64_t number) {
  char name[32];
  std::snprintf(name, sizeof name, "%016llu%s", static_cast<unsigned long long>(number),
                kRunSuffix);
  return name;
}

// Writes `bytes` to `file` whole and durably, or leaves nothing there: a temporary file of the
// folder is written, synced and renamed into place. Empty on success, else what went wrong.
std::string WriteWhole(const fs::path& file, std::string_view bytes) {
  const fs::path partial = fs::path(file).concat(".partial");
  const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0)
    return "cannot create " + partial.string() + ": " + std::strerror(errno);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      const std::string why = std::strerror(errno);
      ::close(fd);
      ::unlink(partial.c_str());
      return "cannot write " + partial.string() + ": " + why;
    }
    done += static_cast<std::size_t>(n);
  }
  // Synced before the rename, so the final name cannot come to stand for contents that have not
  // reached the disk. The sync's errno is saved because close may change it.
  const bool synced = ::fsync(fd) == 0;
  const std::string why = std::strerror(errno);
  ::close(fd);
  if (!synced || ::rename(partial.c_str(), file.c_str()) != 0) {
    ::unlink(partial.c_str());
    return "cannot keep " + file.string() + ": " + (synced ? std::strerror(errno) : why);
  }
  // The rename itself must outlast a power cut.
  if (const int folder = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return {};
}

// The board and the encoded record of a queued run's file; false with a reason when the file is
// not one.
bool ReadRun(const fs::path& file, QueuedRun& run, std::string& why) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in) {
    why = "cannot be read";
    return false;
  }
  const std::string bytes = text.str();
  const std::size_t newline = bytes.find('\n');
  if (newline == std::string::npos || newline == 0 || newline > kMaxBoardLength) {
    why = "names no board";
    return false;
  }
  run.board = bytes.substr(0, newline);
  run.record = bytes.substr(newline + 1);
  // Decoding checks that the record is readable and gives its score; the run itself carries the
  // encoded bytes.
  engine::RunRecord decoded;
  if (!engine::DecodeRunRecord(run.record, decoded, why))
    return false;
  run.score = decoded.score;
  run.id = file.filename().string();
  return true;
}

}  // namespace

// A capacity of 0 becomes 1, so a full queue has at least one entry for Add to compare with.
RunQueue::RunQueue(fs::path folder, std::size_t capacity, LogLine log)
    : folder_(std::move(folder)),
      capacity_(std::max<std::size_t>(capacity, 1)),
      log_(std::move(log)) {
  Load();
}

void RunQueue::Load() {
  std::error_code error;
  fs::create_directories(folder_, error);
  std::vector<fs::path> files;
  for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
    const fs::path& file = it->path();
    const std::string name = file.filename().string();
    if (name.ends_with(".partial")) {
      // A write that never finished: the run it held was never counted as queued.
      fs::remove(file, error);
    } else if (name.ends_with(kRunSuffix) && it->is_regular_file(error)) {
      files.push_back(file);
    }
  }
  if (error)
    log_("Board: cannot list " + folder_.string() + ": " + error.message());
  // Directory order is unspecified; sorted names give back the order of adding.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    QueuedRun run;
    std::string why;
    if (!ReadRun(file, run, why)) {
      SetAside(file, why);
      continue;
    }
    entries_.push_back({run.id, run.score});
    // Numbering goes on after the highest found: files 3 and 7 make the next one 8, so new runs
    // still sort last.
    unsigned long long number = 0;
    if (std::sscanf(run.id.c_str(), "%llu", &number) == 1)
      next_number_ = std::max<std::uint64_t>(next_number_, number + 1);
  }
}

// The added suffix keeps a later Load from picking the file up. Takes no lock, since Oldest calls
// it with the mutex held.
void RunQueue::SetAside(const fs::path& file, const std::string& why) {
  std::error_code error;
  fs::rename(file, fs::path(file).concat(".damaged"), error);
  log_("Board: the queued run " + file.filename().string() + " " + why +
       "; it is set aside as .damaged and not sent");
}

bool RunQueue::Add(const std::string& board, const engine::RunRecord& run) {
  // The same limits as in ReadRun; a newline in the name would cut it short when read back.
  if (board.empty() || board.size() > kMaxBoardLength || board.find('\n') != std::string::npos) {
    log_("Board: a run for a board named \"" + board + "\" cannot be queued");
    return false;
  }
  const std::lock_guard lock(mutex_);
  if (entries_.size() >= capacity_) {
    // The lowest score goes, the oldest of equal ones; the new run counts as the newest.
    const auto lowest =
        std::min_element(entries_.begin(), entries_.end(),
                         [](const Entry& a, const Entry& b) { return a.score < b.score; });
    // With 100, 200 and 300 in a full queue, a new 100 is refused and a new 150 pushes out the old
    // 100.
    if (lowest->score >= run.score) {
      log_(
          "Board: the queue of runs for the board is full and this run scores no more than any "
          "in it; it is kept on this computer's board only");
      return false;
    }
    std::error_code error;
    fs::remove(folder_ / lowest->id, error);
    log_("Board: the queue of runs for the board is full; the queued run scoring " +
         std::to_string(lowest->score) + " makes room");
    entries_.erase(lowest);
  }
  const std::string id = NumberedName(next_number_);
  std::string file_bytes = board;
  file_bytes += '\n';
  file_bytes += engine::EncodeRunRecord(run);
  std::error_code error;
  fs::create_directories(folder_, error);
  if (const std::string why = WriteWhole(folder_ / id, file_bytes); !why.empty()) {
    log_("Board: the run cannot be queued: " + why);
    return false;
  }
  // Reached only once the file is in place, so a failed write neither lists the run nor uses up
  // its number.
  ++next_number_;
  entries_.push_back({id, run.score});
  return true;
}

// The run stays queued until Remove, so a send that fails can be tried again. Unreadable files at
// the front are set aside until one reads.
std::optional<QueuedRun> RunQueue::Oldest() {
  const std::lock_guard lock(mutex_);
  while (!entries_.empty()) {
    QueuedRun run;
    std::string why;
    const fs::path file = folder_ / entries_.front().id;
    if (ReadRun(file, run, why))
      return run;
    SetAside(file, why);
    entries_.erase(entries_.begin());
  }
  return std::nullopt;
}

void RunQueue::Remove(const std::string& id) {
  const std::lock_guard lock(mutex_);
  const auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&id](const Entry& entry) { return entry.id == id; });
  // Add may have pushed the run out since Oldest returned it.
  if (it == entries_.end())
    return;
  std::error_code error;
  fs::remove(folder_ / id, error);
  if (error)
    log_("Board: cannot remove the sent run " + id + ": " + error.message());
  // Dropped even when the file could not be deleted; a file left behind is loaded again at the
  // next start.
  entries_.erase(it);
}

std::size_t RunQueue::size() {
  const std::lock_guard lock(mutex_);
  return entries_.size();
}

}  // namespace platform::local
