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
};

TEST(DesktopDataFolder, FollowsTheEnvironment) {
  const std::vector<FolderCase> cases = {
      {{{"STARBORE_DATA_DIR", "/data/sb"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}},
       "/data/sb"},
      {{{"STARBORE_DATA_DIR", ""}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}},
       "/xdg/starbore"},
      {{{"XDG_DATA_HOME", "relative/xdg"}, {"HOME", "/home/p"}}, "/home/p/.local/share/starbore"},
      {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}}, "/home/p/.local/share/starbore"},
      {{{"HOME", "/home/p"}}, "/home/p/.local/share/starbore"},
      {{}, ".local/share/starbore"},
  };
  for (const FolderCase& c : cases) {
    const auto lookup = [&](const char* name) -> const char* {
      const auto found = c.environment.find(name);
      return found == c.environment.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(DesktopDataFolder(lookup), c.expected) << c.expected;
  }
}

}  // namespace
}  // namespace engine
