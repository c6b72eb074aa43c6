// The browser game on the page's canvas: the real game with WebGL drawing, Web Audio, touch,
// mouse and keys, the run's pause on Esc and while the tab is hidden, preferences in the
// browser's local storage, leaderboards kept in the page's data folder, and the browser's share
// sheet, vibrator and tabs. One lives for the whole page; the browser calls Frame once an
// animation frame.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace starbore {

// Starts the game on the page's "#canvas" with `prefs` (key, value as text) set over the stored
// profile, and returns; the page's frames drive it from then on. False when the browser gives
// the page no WebGL (the page shows its own message).
bool StartWebGame(const std::vector<std::pair<std::string, std::string>>& prefs);

}  // namespace starbore
