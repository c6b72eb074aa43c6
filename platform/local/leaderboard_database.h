// The desktop's leaderboards, kept in an SQLite file in the data folder: one table of runs (every
// finished run's score), the players' names, and a best-score view that ranks each player's best
// run of a board. Ranks are competition ranks: equal scores share a rank and the next rank skips
// ("1, 2, 2, 4"); among equal scores the earlier run is listed first.
//
// Faults never stop the game: a file that cannot be opened or written (locked by another copy of
// the game, read-only, full) is one log line, and from then on this session's scores are kept in
// a database in memory, which starts as a copy of what the file held. A damaged file is set aside
// as `<file>.damaged` (then `.damaged.1`, ...) with one log line and a new file is made.
//
// Every write is one transaction; the file is in write-ahead-log mode, so a reader never waits for
// a writer. A commit survives the game crashing; the last commits before a power cut may be lost.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/local/leaderboards.h"

namespace platform::local {

class LeaderboardDatabase final : public Leaderboards {
 public:
  static constexpr const char* kFileName = "leaderboard.db";

  struct Options {
    // How long a write waits for another connection's transaction before it gives up.
    int busy_timeout_ms = 250;
    // The most pages of 4 KiB the file may grow to; 0 is SQLite's own limit.
    std::int64_t max_pages = 0;
    // Work on a copy in memory of what the file holds and never write the file: a run without a
    // player (a screenshot) shows the boards as they are and leaves them so.
    bool memory_copy = false;
  };
  using LogLine = std::function<void(std::string_view line)>;

  // Opens or makes `file` (and its folder).
  LeaderboardDatabase(std::filesystem::path file, LogLine log, Options options);
  LeaderboardDatabase(std::filesystem::path file, LogLine log)
      : LeaderboardDatabase(std::move(file), std::move(log), Options()) {}
  ~LeaderboardDatabase() override;
  LeaderboardDatabase(const LeaderboardDatabase&) = delete;
  LeaderboardDatabase& operator=(const LeaderboardDatabase&) = delete;

  const std::filesystem::path& file() const { return file_; }
  // True once a fault moved this session's scores into memory.
  bool in_memory() const { return in_memory_; }

  void SetPlayerName(const std::string& player_id, const std::string& name) override;
  bool RecordRun(const std::string& board, const std::string& player_id, std::int64_t score,
                 const std::string& played_at) override;
  std::vector<BoardEntry> Entries(const std::string& board, std::int64_t first, int count) override;
  std::optional<std::int64_t> Position(const std::string& board,
                                       const std::string& player_id) override;
  std::optional<BoardEntry> PlayerEntry(const std::string& board,
                                        const std::string& player_id) override;
  std::int64_t EntryCount(const std::string& board) override;
  std::vector<std::pair<std::string, std::string>> Names(
      const std::vector<std::string>& ids) override;

  // An open database and its prepared statements; opaque outside the implementation.
  struct Connection;

 private:
  // Runs `work` against the current database; on a fault it repairs or falls back as the header
  // says and runs `work` once more there. False when even that failed.
  template <class Work>
  bool Run(std::string_view what, Work work);
  void OpenFile();
  void OpenMemoryCopy();
  void SetAsideDamaged(std::string_view reason);
  void Close();

  std::filesystem::path file_;
  LogLine log_;
  Options options_;
  std::unique_ptr<Connection> connection_;
  bool in_memory_ = false;
};

}  // namespace platform::local
