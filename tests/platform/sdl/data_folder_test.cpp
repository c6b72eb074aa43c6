/*
 * Checks the order in which ResolveDataFolder picks from three candidates: the first is used as it
 * stands, the second gets "starbore" appended and the third ".local/share/starbore".
 */
#include "platform/sdl/data_folder.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(DataFolder, FirstUsableVariableWins) {
  struct Case {
    const char* own;
    const char* xdg;
    const char* home;
    const char* expected;
  };
  // For the first two candidates null and empty both count as unset; with nothing usable the
  // answer is an empty path.
  const Case cases[] = {
      {"/d/own", "/d/xdg", "/home/p", "/d/own"},
      {"", "/d/xdg", "/home/p", "/d/xdg/starbore"},
      {nullptr, "/d/xdg", "/home/p", "/d/xdg/starbore"},
      {nullptr, nullptr, "/home/p", "/home/p/.local/share/starbore"},
      {nullptr, "", "/home/p", "/home/p/.local/share/starbore"},
      // Relative XDG paths are invalid by the XDG rules and fall through to HOME.
      {nullptr, "relative/xdg", "/home/p", "/home/p/.local/share/starbore"},
      {nullptr, nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ResolveDataFolder(c.own, c.xdg, c.home), std::filesystem::path(c.expected))
        << (c.own ? c.own : "null") << " " << (c.xdg ? c.xdg : "null");
  }
}

}  // namespace
}  // namespace engine
