// The leaderboards in one JSON file, for a platform without SQLite (the browser, whose data
// folder the page keeps in IndexedDB): each player's best run of each board and the players'
// names, read whole at start and written whole, through a temporary file and a rename, after
// every change. A board holds one entry a player, so the file stays small.
//
// A damaged file is set aside as `<file>.damaged` (then `.damaged.1`, ...) with one log line and
// the boards start empty; a file that cannot be written is one log line, and from then on this
// session's scores are kept in memory only.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/local/leaderboards.h"

namespace platform::local {

class LeaderboardFile final : public Leaderboards {
 public:
  static constexpr const char* kFileName = "leaderboard.json";
  using LogLine = std::function<void(std::string_view line)>;

  // Reads `file` when it is there; it is made (and its folder) at the first change.
  LeaderboardFile(std::filesystem::path file, LogLine log);

  // True once a write failed and the scores stay in memory.
  bool in_memory() const { return in_memory_; }
  // Called after each change has reached the file: the browser then hands its data folder to
  // its own storage at once, so a run's score outlives a page that is ended without a word.
  void SetOnWritten(std::function<void()> written) { on_written_ = std::move(written); }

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

 private:
  // A player's best run; `run` counts runs in the order they were recorded, for ties.
  struct Best {
    std::string player_id;
    std::int64_t score = 0;
    std::int64_t run = 0;
    std::string played_at;
  };

  void Read();
  void SetAsideDamaged(const std::string& reason);
  void Write();
  // The board's entries in rank order, or nothing.
  const std::vector<Best>* Board(const std::string& board) const;
  BoardEntry Entry(const std::vector<Best>& ranked, std::size_t position) const;

  std::filesystem::path file_;
  LogLine log_;
  std::function<void()> on_written_;
  bool in_memory_ = false;
  std::int64_t next_run_ = 1;
  std::map<std::string, std::string> names_;
  // Each board's best runs in rank order: score down, then the earlier run first.
  std::map<std::string, std::vector<Best>> boards_;
};

}  // namespace platform::local
