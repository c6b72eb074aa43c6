// Runs on their way to the shared board, kept on disk until the board has taken them: one file a
// run in a folder of the data folder, written whole before it counts, so a run survives a crash,
// a restart or a board that does not answer. The queue holds at most `capacity` runs; a run that
// would be one too many pushes out the lowest score (a board ranks a player's best, so that is the
// run that matters least). A file that cannot be read back is named in one log line and set aside
// as "*.damaged", never sent and never deleted. Safe to use from several threads.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/clients/run_record.h"

namespace platform::local {

struct QueuedRun {
  std::string id;  // the file's name, in the order the runs were added
  std::string board;
  std::int64_t score = 0;
  std::string record;  // encoded (engine::EncodeRunRecord)
};

class RunQueue {
 public:
  using LogLine = std::function<void(std::string_view line)>;
  static constexpr const char* kFolderName = "board-queue";

  // Reads the runs that `folder` holds from earlier sessions.
  RunQueue(std::filesystem::path folder, std::size_t capacity, LogLine log);

  // False when the run could not be written, or was itself the lowest score of a full queue.
  bool Add(const std::string& board, const engine::RunRecord& run);
  // The run added first, read from its file; nothing when the queue is empty.
  std::optional<QueuedRun> Oldest();
  void Remove(const std::string& id);
  std::size_t size();

 private:
  struct Entry {
    std::string id;
    std::int64_t score = 0;
  };
  void Load();
  void SetAside(const std::filesystem::path& file, const std::string& why);

  std::filesystem::path folder_;
  std::size_t capacity_;
  LogLine log_;
  std::mutex mutex_;
  std::vector<Entry> entries_;  // oldest first
  std::uint64_t next_number_ = 1;
};

}  // namespace platform::local
