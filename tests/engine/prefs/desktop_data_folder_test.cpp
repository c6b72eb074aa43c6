/*
 * Runs both folder functions over a table of environments, handing them a lookup callback so that
 * the real environment of the process plays no part.
 */
#include "engine/prefs/desktop_data_folder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace engine {
namespace {

struct FolderCase {
  std::map<std::string, std::string> environment;
  const char* expected;
  const char* expected_cache;
};

TEST(DesktopDataFolder, FollowsTheEnvironment) {
  // STARBORE_DATA_DIR wins and holds the cache too; next come the XDG variables, then HOME. Empty
  // or relative XDG values are passed over, so "relative/xdg" ends up under /home/p. With nothing
  // set, the result is a relative path.
  const std::vector<FolderCase> cases = {
      {{{"STARBORE_DATA_DIR", "/data/sb"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}},
       "/data/sb",
       "/data/sb/cache"},
      {{{"STARBORE_DATA_DIR", ""}, {"XDG_DATA_HOME", "/xdg"}, {"XDG_CACHE_HOME", "/xc"}},
       "/xdg/starbore",
       "/xc/starbore"},
      {{{"XDG_DATA_HOME", "relative/xdg"}, {"XDG_CACHE_HOME", "rel"}, {"HOME", "/home/p"}},
       "/home/p/.local/share/starbore",
       "/home/p/.cache/starbore"},
      {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}},
       "/home/p/.local/share/starbore",
       "/home/p/.cache/starbore"},
      {{}, ".local/share/starbore", ".cache/starbore"},
  };
  for (const FolderCase& c : cases) {
    const auto lookup = [&](const char* name) -> const char* {
      const auto found = c.environment.find(name);
      // Null means the variable is not set, which differs from set but empty. The pointer refers
      // into the row's map, which outlives the calls.
      return found == c.environment.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(DesktopDataFolder(lookup), c.expected) << c.expected;
    EXPECT_EQ(DesktopCacheFolder(lookup), c.expected_cache) << c.expected_cache;
  }
}

}  // namespace
}  // namespace engine
