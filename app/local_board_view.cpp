#include "app/local_board_view.h"

#include <utility>
#include <vector>

#include "scenes/full_leaderboard.h"

namespace starbore {

void ShowLocalBoard(engine::World& world, platform::local::Leaderboards& boards,
                    const std::string& player_id, const std::string& board) {
  FullBoard shown;
  shown.entry_count = boards.EntryCount(board);
  shown.own_position = boards.Position(board, player_id).value_or(-1);
  shown.rows = [&boards, board, player_id](std::int64_t first, int count) {
    std::vector<BoardRow> rows;
    for (platform::local::BoardEntry& e : boards.Entries(board, first, count))
      rows.push_back({e.rank, std::move(e.name), e.score, e.player_id == player_id});
    return rows;
  };
  ShowFullLeaderboard(world, std::move(shown));
}

}  // namespace starbore
