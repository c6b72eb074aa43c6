/*
 * Both functions fill a FullBoard with an entry count, the player's position and a `rows`
 * callback, then hand it to ShowFullLeaderboard. The callback serves a slice of rows on request,
 * from the live boards or from a list it owns.
 */
#include "app/local_board_view.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "scenes/full_leaderboard.h"

namespace starbore {

void ShowLocalBoard(engine::World& world, platform::local::Leaderboards& boards,
                    const std::string& player_id, const std::string& board) {
  FullBoard shown;
  shown.entry_count = boards.EntryCount(board);
  shown.own_position = boards.Position(board, player_id).value_or(-1);
  // The strings are captured by copy because the callback can run after this function has
  // returned; `boards` is held by reference.
  shown.rows = [&boards, board, player_id](std::int64_t first, int count) {
    std::vector<BoardRow> rows;
    for (platform::local::BoardEntry& e : boards.Entries(board, first, count))
      rows.push_back({e.rank, std::move(e.name), e.score, e.player_id == player_id});
    return rows;
  };
  ShowFullLeaderboard(world, std::move(shown));
}

void ShowBoardRows(engine::World& world, std::vector<platform::local::BoardEntry> entries,
                   std::int64_t own_position) {
  FullBoard shown;
  shown.entry_count = static_cast<std::int64_t>(entries.size());
  shown.own_position = own_position;
  shown.rows = [entries = std::move(entries), own_position](std::int64_t first, int count) {
    std::vector<BoardRow> rows;
    // Clamps the slice to the list: first = -2 with count = 5 gives rows 0 to 2. As `i` never goes
    // below 0, an own_position of -1 marks no row.
    for (std::int64_t i = std::max<std::int64_t>(first, 0);
         i < static_cast<std::int64_t>(entries.size()) && i < first + count; ++i) {
      const platform::local::BoardEntry& e = entries[static_cast<std::size_t>(i)];
      rows.push_back({e.rank, e.name, e.score, i == own_position});
    }
    return rows;
  };
  ShowFullLeaderboard(world, std::move(shown));
}

}  // namespace starbore
