// The menu's leaderboard: the control on the menu's main page that opens it, and its window, the
// `Leaderboard` screen with the three best, the player's own row and the way to the full board.
#pragma once

namespace engine {
class Object;
class World;
}  // namespace engine

namespace starbore {

// Adds the entry control to `main` and the window to `canvas`; returns the window's back control,
// for the menu's back key.
engine::Object& BuildLeaderboardScreen(engine::World& world, engine::Object& canvas,
                                       engine::Object& main);

}  // namespace starbore
