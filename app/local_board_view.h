// The local game services' full leaderboard screen: the game's own board window over the boards
// a platform keeps itself, the desktop's and the browser's alike.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/local/leaderboards.h"

namespace engine {
class World;
}  // namespace engine

namespace starbore {

// Puts `board` of `boards` on screen with `player_id`'s row marked; `boards` must outlive the
// window.
void ShowLocalBoard(engine::World& world, platform::local::Leaderboards& boards,
                    const std::string& player_id, const std::string& board);
// Puts up a board already read (the shared board's top and the player's neighbourhood), in rank
// order, the row at `own_position` marked (-1: none).
void ShowBoardRows(engine::World& world, std::vector<platform::local::BoardEntry> entries,
                   std::int64_t own_position);

}  // namespace starbore
