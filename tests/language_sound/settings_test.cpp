// The settings panel's confirmation as the screen sees it: which requests it makes.
#include "language_sound/settings.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "tests/support/game_world.h"

namespace starbore::testing {
namespace {

TEST(Settings, ApplySwitchesAWindowOnlyToAModeThePlayerHasJustChosen) {
  struct Case {
    const char* what;
    // How many times the chooser is moved down; a negative value stands for one down and one up
    // again.
    int steps_back;
    int width;
    bool switch_now;
  };
  for (const Case& c : {Case{"the chooser untouched (another setting confirmed)", 0, 1440, false},
                        Case{"one mode down", 1, 1080, true},
                        Case{"down and up again to the stored mode", -1, 1440, false}}) {
    GameWorld game;
    game->screen().SetResolutions({{720, 1280}, {1080, 1920}, {1440, 2560}});
    // Index 2 is the 1440-wide mode, so one step down lands on 1080.
    game.prefs().SetInt("CurrentResolution", 2);
    auto& settings = game->CreateObject("Settings").AddComponent<Settings>();
    settings.ChangeResolution = true;
    game.Frames(1);
    if (c.steps_back < 0) {
      settings.SelectedResolution(false);
      settings.SelectedResolution(true);
    }
    for (int i = 0; i < c.steps_back; ++i)
      settings.SelectedResolution(false);
    // Empties the list of earlier requests, so the single one counted below comes from ApplyData
    // alone.
    game->screen().TakeRequests();
    settings.ApplyData(true);
    const std::vector<engine::ResolutionRequest> requests = game->screen().TakeRequests();
    // Confirming always makes a fullscreen request in these cases, even with the mode unchanged;
    // only switch_now tells a fresh choice from the stored one, and returning to the stored mode
    // does not count as a choice.
    ASSERT_EQ(requests.size(), 1u) << c.what;
    EXPECT_EQ(requests[0].width, c.width) << c.what;
    EXPECT_TRUE(requests[0].fullscreen) << c.what;
    EXPECT_EQ(requests[0].switch_now, c.switch_now) << c.what;
  }
}

}  // namespace
}  // namespace starbore::testing
