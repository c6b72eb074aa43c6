// The menu's leaderboard: the control on the menu's main page that opens it, and its window, the
// `Leaderboard` screen with the three best, the player's own row and the way to the full board.
#pragma once

namespace engine {
class Object;
class World;
}  // namespace engine

namespace starbore {

// Adds the entry control to `main` and the window to `canvas`, whose back control the back key
// presses; returns the window.
engine::Object& BuildLeaderboardScreen(engine::World& world, engine::Object& canvas,
                                       engine::Object& main);

}  // namespace starbore
