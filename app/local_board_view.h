// The local game services' full leaderboard screen: the game's own board window over the boards
// a platform keeps itself, the desktop's and the browser's alike.
#pragma once

#include <string>

#include "platform/local/leaderboards.h"

namespace engine {
class World;
}  // namespace engine

namespace starbore {

// Puts `board` of `boards` on screen with `player_id`'s row marked; `boards` must outlive the
// window.
void ShowLocalBoard(engine::World& world, platform::local::Leaderboards& boards,
                    const std::string& player_id, const std::string& board);

}  // namespace starbore
