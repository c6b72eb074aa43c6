/*
 * Drives the menu scene through its buttons, keys and public methods, then checks the objects on
 * show, the stored preferences and the requests made to the screen and the advert service.
 * Preferences that shape the opening are written before OpenMenu, since the scene takes its
 * starting state from them. Simulated time moves only when a test steps frames or seconds, so
 * calls made between steps all fall at the same moment. The counter and the advert pacing run from
 * tables, one test body for each.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "scenes/advert_wiring.h"
#include "services/interstitial.h"
#include "tests/profile/menu_fixture.h"

namespace starbore::testing {
namespace {

// One run of the counter, with the balance going from one figure to the other in frames of a fixed
// length. The name becomes part of the test's name, so it may hold only letters, digits and
// underscores and must be unique in its table.
struct CountCase {
  const char* name;
  int from, to;
  double frame_seconds;
};
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the struct.
void PrintTo(const CountCase& c, std::ostream* os) {
  *os << c.name;
}

class MenuCounter : public MenuTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(MenuCounter, RunsToTheBalanceInOneSecondAndEndsOnItExactly) {
  const CountCase c = GetParam();
  prefs().SetInt("Money", c.from);
  OpenMenu();
  EXPECT_EQ(menu().diamonds->text, std::to_string(c.from));
  prefs().SetInt("Money", c.to);
  // Storing a new balance moves nothing by itself; this call starts the count toward it.
  menu().SetMoney();
  std::vector<int> shown;
  // Steps 1.2 seconds, a little more than the count takes, so the list ends with the figure at
  // rest. At 1/47 s a frame that is 56 frames.
  const int frames = static_cast<int>(1.2 / c.frame_seconds);
  for (int i = 0; i < frames; ++i) {
    game.Frames(1, c.frame_seconds);
    shown.push_back(std::stoi(menu().diamonds->text));
  }
  // Monotonic, never past the balance, and the last figure is the balance itself.
  for (std::size_t i = 1; i < shown.size(); ++i) {
    if (c.to < c.from)
      EXPECT_LE(shown[i], shown[i - 1]);
    else
      EXPECT_GE(shown[i], shown[i - 1]);
  }
  EXPECT_EQ(shown.back(), c.to);
  EXPECT_FLOAT_EQ(menu().money, static_cast<float>(c.to));
  // Still counting just before the second is up.
  const auto before_end = static_cast<std::size_t>(0.9 / c.frame_seconds) - 1;
  // The index is one less than the number of frames, because shown[0] is the figure after the
  // first frame. At 1/47 s, 0.9 s holds 42 whole frames, so shown[41] is read; a steady count over
  // 1003 is then still about 107 short.
  EXPECT_NE(shown[before_end], c.to);
}

// At 47 frames a second the distance of 1003 gives steps of about 21.3, and at 33 frames the
// distance of 150 gives about 4.5, so neither run lands on the balance by plain adding.
INSTANTIATE_TEST_SUITE_P(
    Purchases, MenuCounter,
    ::testing::Values(CountCase{"down_500_to_350", 500, 350, 1.0 / 60},
                      CountCase{"up_0_to_50", 0, 50, 1.0 / 60},
                      // Steps that do not divide the distance: the last one passes the balance.
                      CountCase{"up_by_odd_steps", 10, 1013, 1.0 / 47},
                      CountCase{"down_by_odd_steps", 100000, 99850, 1.0 / 33}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, TheCounterRestsUntilTheFirstSetMoneyAndRestartsFromTheFigureShown) {
  OpenMenu();
  EXPECT_EQ(menu().diamonds->text, "0");
  prefs().SetInt("Money", 900);
  // Twice the length of a count, so a counter that had started by itself would have reached 900 by
  // now.
  game.Seconds(2);
  EXPECT_EQ(menu().diamonds->text, "0") << "no SetMoney, no counting";

  prefs().SetInt("Money", 600);
  menu().SetMoney();
  game.Seconds(0.5);
  const float halfway = menu().money;
  EXPECT_NEAR(halfway, 300, 5);
  // A credit in the middle of the count: one more second from the figure shown.
  prefs().SetInt("Money", 700);
  menu().SetMoney();
  // The delta is measured from the figure on show, not from the earlier target: from about 300 to
  // 700 it is near 400, and the second begins again. The label is thus near 660 after 0.9 s and
  // rests on 700 after 1.1 s.
  EXPECT_FLOAT_EQ(menu().moneydelta, 700 - halfway);
  game.Seconds(0.9);
  EXPECT_NE(menu().diamonds->text, "700");
  game.Seconds(0.2);
  EXPECT_EQ(menu().diamonds->text, "700");
}

// The percentage is progress divided by 0.9, rounded: 0.45 gives 50, and 0.89 gives 98.9, shown as
// 99. A progress of 0.95 would come to about 106 and is held at 100.
TEST(MenuLoadingText, IsThePercentOfTheReadyPointAndNeverMoreThanAll) {
  const std::pair<float, const char*> cases[] = {{0, "LOADING\n0%"},       {0.45f, "LOADING\n50%"},
                                                 {0.89f, "LOADING\n99%"},  {0.9f, "LOADING\n100%"},
                                                 {0.95f, "LOADING\n100%"}, {1, "LOADING\n100%"}};
  for (const auto& [progress, label] : cases)
    EXPECT_EQ(Menu::LoadingText(progress), label) << progress;
}

TEST_F(MenuTest, TheLoadingScreenLiesOverTheFadeAndHidesTheMenu) {
  OpenMenu();
  // Holding the load short of its end keeps the overlay up for the checks a second later.
  game->HoldLoad("Game", 0.2f);
  menu().OpenGameLevel();
  game.Seconds(1);
  const engine::Object* overlay = game->FindByPath("LoadCanvas/LoadObject");
  ASSERT_NE(overlay, nullptr);
  const auto* canvas = game->FindByPath("LoadCanvas")->GetComponent<engine::Canvas>();
  const auto* fade = game->FindByPath("FadeCanvas")->GetComponent<engine::Canvas>();
  EXPECT_GT(canvas->sort_order, fade->sort_order);
  EXPECT_GE(overlay->GetComponent<engine::Image>()->color.a, 0.8f);
}

TEST_F(MenuTest, PlayingTwiceStartsOneLoad) {
  OpenMenu();
  auto* play = game->FindByPath("Canvas/Main/Play")->GetComponent<engine::Button>();
  // Both presses and the direct call arrive before a frame is stepped, so the first one must
  // already block the others, well before the active scene changes.
  play->Press();
  play->Press();
  menu().OpenGame();
  game.Seconds(2);
  EXPECT_EQ(game->active_scene_name(), "Game");
  EXPECT_EQ(Scenes("Game"), 1);
}

// One row of the pacing table. When interstitial is false no advert object is created, and loaded
// and the two counters go unused; advert is the expected outcome.
struct PlayCase {
  const char* name;
  bool interstitial, loaded;
  int count_game, time_game;
  bool advert;
};
void PrintTo(const PlayCase& c, std::ostream* os) {
  *os << c.name;
}

class MenuPlay : public MenuTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(MenuPlay, ShowsTheInterstitialWhenThePacingAllowsElseLoadsTheRunAtOnce) {
  const PlayCase c = GetParam();
  if (c.interstitial) {
    // The object must exist, with its static _instance set, before the counters can be written
    // through it, and all of this comes before the menu opens.
    game->CreateObject("Interstitial").AddComponent<Interstitial>().returns = GameAdvertReturns();
    game.Frames(1);
    ASSERT_EQ(fakes.SetState("ads", {{"interstitial_loaded", c.loaded}}), "");
    Interstitial::_instance->countGame = c.count_game;
    Interstitial::_instance->timeGame = c.time_game;
  }
  OpenMenu();
  menu().OpenGameLevel();
  game.Seconds(2);
  EXPECT_EQ(CountCalls(game.world(), "ads", "show_interstitial"), c.advert ? 1 : 0);
  if (!c.advert) {
    EXPECT_EQ(game->active_scene_name(), "Game");
    return;
  }
  // The load has not begun after two seconds: the menu stays active and the overlay hidden until
  // the closed event, which the test delivers itself.
  EXPECT_EQ(game->active_scene_name(), "Menu");
  EXPECT_FALSE(Active("LoadObject"));
  ASSERT_EQ(fakes.Deliver("ads", "interstitial_closed"), "");
  game.Seconds(2);
  EXPECT_EQ(game->active_scene_name(), "Game");
}

// With countGame at 1, a timeGame of 49 shows nothing and 50 shows the advert; with countGame at
// 2, a timeGame of 10 is enough. The last row is well past both figures, so only the unloaded
// advert holds it back.
INSTANTIATE_TEST_SUITE_P(Pacing, MenuPlay,
                         ::testing::Values(PlayCase{"no_advert_object", false, false, 0, 0, false},
                                           PlayCase{"first_play_of_a_launch", true, true, 0, 0,
                                                    false},
                                           PlayCase{"one_short_run", true, true, 1, 49, false},
                                           PlayCase{"one_long_run", true, true, 1, 50, true},
                                           PlayCase{"two_runs", true, true, 2, 10, true},
                                           PlayCase{"nothing_loaded", true, false, 3, 300, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, TheQualityToggleHalvesTheScreenAndRestoresTheFirstLaunchSize) {
  // The odd width tells the two ways of restoring apart: half of 1081 is 540 in whole pixels, and
  // doubling that would give 1080, not the stored 1081.
  game->screen().SetSize(1081, 2340);
  prefs().SetInt("Graphics", 1);
  prefs().SetInt("Width", 1081);
  prefs().SetInt("Height", 2340);
  OpenMenu();
  EXPECT_TRUE(Active("Canvas/Main/Graphics/High"));
  EXPECT_FALSE(Active("Canvas/Main/Graphics/Low"));
  // Drops whatever opening the menu asked for, so that the counts below cover the toggle alone.
  game->screen().TakeRequests();

  menu().ChangeGraphigs();
  EXPECT_EQ(prefs().GetInt("Graphics"), 0);
  EXPECT_TRUE(Active("Canvas/Main/Graphics/Low"));
  EXPECT_FALSE(Active("Canvas/Main/Graphics/High"));
  std::vector<engine::ResolutionRequest> requests = game->screen().TakeRequests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].width, 540);
  EXPECT_EQ(requests[0].height, 1170);
  EXPECT_TRUE(requests[0].fullscreen);

  // Puts the screen at the size just requested, so the second toggle cannot get 1081 by reading
  // the current screen.
  game->screen().SetSize(540, 1170);
  menu().ChangeGraphigs();
  EXPECT_EQ(prefs().GetInt("Graphics"), 1);
  EXPECT_TRUE(Active("Canvas/Main/Graphics/High"));
  requests = game->screen().TakeRequests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].width, 1081);
  EXPECT_EQ(requests[0].height, 2340);
}

TEST_F(MenuTest, LowQualityAtStartShowsTheLowSet) {
  prefs().SetInt("Graphics", 0);
  OpenMenu();
  EXPECT_TRUE(Active("Canvas/Main/Graphics/Low"));
  EXPECT_FALSE(Active("Canvas/Main/Graphics/High"));
}

TEST_F(MenuTest, TheModeSelectorStoresTheModeButTheMenuAlwaysOpensOnModeZero) {
  prefs().SetInt("Lvl", 1);
  OpenMenu();
  EXPECT_TRUE(Active("Canvas/Main/Mode0/Selected"));
  EXPECT_FALSE(Active("Canvas/Main/Mode1/Selected"));
  EXPECT_TRUE(Active("Canvas/Main/ModeInfo0"));
  EXPECT_FALSE(Active("Canvas/Main/ModeInfo1"));

  game->FindByPath("Canvas/Main/Mode1")->GetComponent<engine::Button>()->Press();
  EXPECT_EQ(prefs().GetInt("Lvl"), 1);
  EXPECT_FALSE(Active("Canvas/Main/Mode0/Selected"));
  EXPECT_TRUE(Active("Canvas/Main/Mode1/Selected"));
  EXPECT_TRUE(Active("Canvas/Main/ModeInfo1"));

  // A mode outside the range is reported in the log and leaves the stored choice as it was.
  menu().SetLvl(2);
  EXPECT_TRUE(Logged("Menu: no mode 2; the modes are 0 and 1"));
  EXPECT_EQ(prefs().GetInt("Lvl"), 1);

  // The stored mode is still 1 here, yet the reopened menu selects mode 0.
  OpenMenu();
  EXPECT_TRUE(Active("Canvas/Main/Mode0/Selected"));
  EXPECT_FALSE(Active("Canvas/Main/Mode1/Selected"));
}

// Esc or a pad's B, as the desktop handles it: the front window's back control takes it, and
// one that none takes in the menu asks whether to quit.
void Back(MenuTest& t) {
  t.game->input().NavigationPress(engine::NavigationKey::kBack);
  // The key needs a frame to pass through the UI before back_unanswered can tell whether a window
  // took it.
  t.game.Frames(1);
  if (t.game->ui_events().back_unanswered())
    t.menu().AskQuit();
}

TEST_F(MenuTest, TheBackKeyClosesTheFrontWindowThenAsksBeforeQuitting) {
  // Five runs make the rating prompt due, and with no bonus date stored the daily bonus opens too,
  // so two windows are stacked, the rating prompt in front.
  prefs().SetInt("GamesToRate", 5);
  OpenMenu();
  ASSERT_TRUE(Active("Canvas/DailyBonusPanel"));
  ASSERT_TRUE(Active("Canvas/RateGame"));
  Back(*this);
  EXPECT_FALSE(Active("Canvas/RateGame"));
  EXPECT_EQ(prefs().GetInt("Rate"), 1) << "put off, not refused";
  Back(*this);
  EXPECT_FALSE(Active("Canvas/DailyBonusPanel")) << "the bonus is taken on the way out";
  EXPECT_EQ(prefs().GetInt("Money"), 50);

  game->FindByPath("Canvas/Main/Shop")->GetComponent<engine::Button>()->Press();
  EXPECT_TRUE(Active("Canvas/BallShop"));
  EXPECT_FALSE(Active("Canvas/Main"));
  Back(*this);
  EXPECT_FALSE(Active("Canvas/BallShop"));
  EXPECT_TRUE(Active("Canvas/Main"));

  Back(*this);
  EXPECT_TRUE(Active("Canvas/QuitGame"));
  Back(*this);
  EXPECT_FALSE(Active("Canvas/QuitGame")) << "a second back keeps the game";
  EXPECT_FALSE(game->application().quit_requested());

  // Asks again, then leaves Stay with the second Right. After a single Right, Submit would press
  // Stay and the game would go on.
  Back(*this);
  game->input().NavigationPress(engine::NavigationKey::kRight);  // shows the focus on Stay
  game->input().NavigationPress(engine::NavigationKey::kRight);
  game->input().NavigationPress(engine::NavigationKey::kSubmit);
  game.Frames(1);
  EXPECT_TRUE(game->application().quit_requested());
}

TEST_F(MenuTest, EnterPlaysFromTheMainMenu) {
  // Marks today's bonus as taken, so its panel does not open in front of the main menu and receive
  // the key instead.
  prefs().SetInt("NomberDailyBonusLast", 1);
  prefs().SetInt("YearDailyBonus", today.year);
  prefs().SetInt("MonthDailyBonus", today.month);
  prefs().SetInt("DayDailyBonus", today.day);
  OpenMenu();
  game->input().NavigationPress(engine::NavigationKey::kSubmit);
  game.Seconds(2);
  EXPECT_EQ(game->active_scene_name(), "Game");
}

}  // namespace
}  // namespace starbore::testing
