// What the local game services keep their boards in: each player's best run of a board, ranked,
// and the players' names. Ranks are competition ranks: equal scores share a rank and the next
// rank skips ("1, 2, 2, 4"); among equal scores the earlier run is listed first. Faults never
// stop the game: an implementation logs them and keeps the session's scores in memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::local {

struct BoardEntry {
  std::int64_t rank = 0;  // 1 is the best
  std::string player_id;
  std::string name;
  std::int64_t score = 0;
  friend bool operator==(const BoardEntry&, const BoardEntry&) = default;
};

class Leaderboards {
 public:
  virtual ~Leaderboards() = default;

  virtual void SetPlayerName(const std::string& player_id, const std::string& name) = 0;
  // `played_at` is the local time as "YYYY-MM-DDTHH:MM:SS". False only when the run could be kept
  // nowhere, not even in memory.
  virtual bool RecordRun(const std::string& board, const std::string& player_id, std::int64_t score,
                         const std::string& played_at) = 0;

  // Up to `count` entries of the board in rank order, from position `first` (0 is the best).
  virtual std::vector<BoardEntry> Entries(const std::string& board, std::int64_t first,
                                          int count) = 0;
  // The player's position in rank order (0-based); nothing when the player has no run there.
  virtual std::optional<std::int64_t> Position(const std::string& board,
                                               const std::string& player_id) = 0;
  // The player's entry, rank and all; nothing when the player has no run there.
  virtual std::optional<BoardEntry> PlayerEntry(const std::string& board,
                                                const std::string& player_id) = 0;
  virtual std::int64_t EntryCount(const std::string& board) = 0;
  // The stored names of those players that have one, in the order asked.
  virtual std::vector<std::pair<std::string, std::string>> Names(
      const std::vector<std::string>& ids) = 0;
};

}  // namespace platform::local
