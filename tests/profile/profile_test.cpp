/*
 * Opens the first scene on prepared preferences and display modes, then checks which profile it
 * writes and which resolutions it requests. Each test builds its own GameWorld, so the
 * preferences, journal and log start anew. Everything the scene reads must be set before
 * OpenScene. Resolution requests are read back from the world's journal, which keeps them in the
 * order they were made.
 */
#include <gtest/gtest.h>

#include "engine/prefs/preference_store.h"
#include "tests/support/game_world.h"

namespace starbore::testing {
namespace {

// Copies the resolution events out without consuming them, in journal order, which the test of low
// graphics relies on to tell the first request from the second.
std::vector<engine::ResolutionRequest> Requests(engine::World& world) {
  std::vector<engine::ResolutionRequest> out;
  for (const auto& e : world.journal().events()) {
    if (e.kind == engine::JournalEvent::Kind::kResolution) {
      out.push_back({e.width, e.height, e.fullscreen});
    }
  }
  return out;
}

struct LanguageCase {
  const char* system_language;
  const char* language;
  int number;
};

class FirstLaunchLanguage : public ::testing::TestWithParam<LanguageCase> {};

// The language is matched exactly: the rows for Ukrainian and Belarusian get English, the same as
// a system set to English.
TEST_P(FirstLaunchLanguage, OnlyRussianGivesRussian) {
  GameWorld game;
  game->application().SetSystemLanguage(GetParam().system_language);
  game->OpenScene(kFirstScene);
  EXPECT_EQ(game.prefs().GetString("Language"), GetParam().language);
  EXPECT_EQ(game.prefs().GetInt("CurrentNumberLanguage"), GetParam().number);
}

INSTANTIATE_TEST_SUITE_P(Table, FirstLaunchLanguage,
                         ::testing::Values(LanguageCase{"Russian", "RUS", 0},
                                           LanguageCase{"English", "ENG", 1},
                                           LanguageCase{"Ukrainian", "ENG", 1},
                                           LanguageCase{"Belarusian", "ENG", 1},
                                           LanguageCase{"", "ENG", 1}));

TEST(FirstLoading, FreshInstallWritesTheDefaultProfileAndStoresTheLastModeWithoutApplyingIt) {
  GameWorld game;
  game->screen().SetSize(1080, 2340);
  // The stored mode is an index into this list, and a fresh profile takes the last one: two modes
  // give 1. Width and Height come from the screen's own size.
  game->screen().SetResolutions({{720, 1560}, {1080, 2340}});
  game->OpenScene(kFirstScene);
  auto& prefs = game.prefs();
  EXPECT_EQ(prefs.GetInt("FirstLoading"), 1);
  EXPECT_EQ(prefs.GetInt("CurrentResolution"), 1);
  EXPECT_EQ(prefs.GetInt("Width"), 1080);
  EXPECT_EQ(prefs.GetInt("Height"), 2340);
  EXPECT_EQ(prefs.GetInt("BuyBall0"), 1);
  EXPECT_EQ(prefs.GetInt("Health"), 5);
  EXPECT_FLOAT_EQ(prefs.GetFloat("VolumeMusic"), 1.0f);
  EXPECT_EQ(prefs.GetInt("Audio"), 0);
  EXPECT_EQ(prefs.GetInt("NomberDailyBonusLast"), 0);
  EXPECT_TRUE(Requests(game.world()).empty());
}

TEST(FirstLoading, LowGraphicsAsksForHalfSizeThenTheStoredMode) {
  GameWorld game;
  game->screen().SetSize(1081, 2340);
  game->screen().SetResolutions({{720, 1560}, {1080, 2340}});
  auto& prefs = game.prefs();
  // A value of 1 marks the profile as already written, so the settings below are used and not
  // replaced by defaults.
  prefs.SetInt("FirstLoading", 1);
  prefs.SetInt("Graphics", 0);
  prefs.SetInt("CurrentResolution", 0);
  game->OpenScene(kFirstScene);
  const auto requests = Requests(game.world());
  // The half size comes first, 1081 x 2340 becoming 540 x 1170 in whole pixels, and the mode at
  // index 0 follows it, so the stored mode is the last request.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].width, 540);
  EXPECT_EQ(requests[0].height, 1170);
  EXPECT_EQ(requests[1].width, 720);
  EXPECT_EQ(requests[1].height, 1560);
}

TEST(FirstLoading, AStoredModeTheDisplayLacksIsLoggedAndNotRequested) {
  // With two modes the valid indices are 0 and 1, so 2 is the first one past the end, 7 lies well
  // beyond it and -5 lies before the start.
  for (int stored : {2, 7, -5}) {
    GameWorld game;
    game->screen().SetResolutions({{720, 1560}, {1080, 2340}});
    game.prefs().SetInt("FirstLoading", 1);
    // Full graphics makes no half-size request, so an empty list shows that the stored mode was
    // not requested either.
    game.prefs().SetInt("Graphics", 1);
    game.prefs().SetInt("CurrentResolution", stored);
    game->OpenScene(kFirstScene);
    EXPECT_TRUE(Requests(game.world()).empty()) << stored;
    EXPECT_EQ(game.prefs().GetInt("CurrentResolution"), stored);
    ASSERT_EQ(game.log().size(), 1u) << stored;
    EXPECT_NE(game.log()[0].find("resolution"), std::string::npos);
  }
}

TEST(FirstLoading, NoModesKeepsMinusOneOnEveryLaunch) {
  GameWorld game;
  game->screen().SetResolutions({});
  game->OpenScene(kFirstScene);
  // The index of the last mode in an empty list is 0 - 1 = -1, and it must not lead to a request.
  EXPECT_EQ(game.prefs().GetInt("CurrentResolution"), -1);
  EXPECT_TRUE(Requests(game.world()).empty());
}

TEST(FirstLoading, ARewrittenProfileKeepsKeysItDoesNotOwn) {
  GameWorld game;
  auto& prefs = game.prefs();
  // Any rewrite is seen by its effect: with 2 stored here the defaults are written again, which
  // clears Money and puts the marker back to 1, while the purchased ball, the audio setting and
  // the bonus number survive.
  prefs.SetInt("FirstLoading", 2);
  prefs.SetInt("Money", 900);
  prefs.SetInt("BuyBall3", 1);
  prefs.SetInt("Audio", 1);
  prefs.SetInt("NomberDailyBonusLast", 4);
  game->OpenScene(kFirstScene);
  EXPECT_EQ(prefs.GetInt("Money"), 0);
  EXPECT_EQ(prefs.GetInt("BuyBall3"), 1);
  EXPECT_EQ(prefs.GetInt("Audio"), 1);
  EXPECT_EQ(prefs.GetInt("NomberDailyBonusLast"), 4);
  EXPECT_EQ(prefs.GetInt("FirstLoading"), 1);
}

}  // namespace
}  // namespace starbore::testing
