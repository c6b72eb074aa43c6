// The full leaderboard that the desktop's game services put on screen in place of a provider's
// own: a window above the game with every entry of a board (place, name, checkpoints), the
// player's own row marked, scrolled by the wheel, a drag or the Up and Down keys, and closed by
// its control or the back key.
#pragma once

#include <cstdint>

#include "services/leaderboard_board.h"

namespace engine {
class Object;
class World;
}  // namespace engine

namespace starbore {

// Above the game's canvases and the advert banner, under a full-screen advert card.
inline constexpr int kFullLeaderboardSortOrder = 1900;

struct FullBoard {
  std::int64_t entry_count = 0;
  std::int64_t own_position = -1;  // -1: the player has no run on the board
  LeaderboardBoard::RowSource rows;
};

// Puts the board up, replacing one already up; it is kept across scene switches until closed.
engine::Object& ShowFullLeaderboard(engine::World& world, FullBoard board);

}  // namespace starbore
