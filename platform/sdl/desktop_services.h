// What the desktop offers the game besides the window: the clipboard (the share sheet's
// target), opening links in the browser, and the player's language.
#pragma once

#include <string>

namespace platform::sdl {

bool CopyToClipboard(const std::string& text);
// Hands the address to the system's browser; false when it would not take it.
bool OpenInBrowser(const std::string& url);
// "Russian" when the player's first preferred language is Russian, else "English": the two the
// game is written in.
std::string PreferredLanguage();

}  // namespace platform::sdl
