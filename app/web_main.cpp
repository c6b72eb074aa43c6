// The browser build's entry point: starts the game and hands the page's frames to it. The page
// passes each ?pref=KEY=VALUE of its address as "--pref KEY=VALUE", as the desktop takes them.
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/web_game.h"

int main(int argc, char** argv) {
  std::vector<std::pair<std::string, std::string>> prefs;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const std::string_view pair = i + 1 < argc ? std::string_view(argv[i + 1]) : "";
    const std::size_t equals = pair.find('=');
    if (arg != "--pref" || equals == std::string_view::npos || equals == 0) {
      std::fprintf(stderr, "Web: ignoring the page's argument %s\n", argv[i]);
      continue;
    }
    prefs.emplace_back(pair.substr(0, equals), pair.substr(equals + 1));
    ++i;
  }
  return starbore::StartWebGame(prefs) ? 0 : 1;
}
