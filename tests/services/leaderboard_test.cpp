/*
 * Checks sign-in, the leaderboard screen, the player's chosen name and the scrolling full board.
 * The first three run over a fake provider: a test signs in, opens a window, delivers the
 * provider's answers by hand in the order of the questions, lets time pass and reads the labels.
 * Sign-in has to come before the screen opens for the scores to be asked for at once. The full
 * board needs no provider, as its fixture supplies rows through a callback and the tests look at
 * which row views are active and what they say.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_field.h"
#include "engine/ui/ui_events.h"
#include "platform/headless/fake_clients.h"
#include "scenes/full_leaderboard.h"
#include "services/leaderboard.h"
#include "services/leaderboard_board.h"
#include "services/login_services.h"
#include "services/player_name.h"
#include "tests/services/service_calls.h"
#include "tests/support/game_world.h"

namespace starbore::testing {
namespace {

using engine::Value;
using engine::ValueList;

// The screen's labels and rows as a menu scene would give them.
struct Screen {
  Leaderboard* board = nullptr;
  // Four entries each: the best three, then the player's own line at index 3. The placeholders
  // below exist only for the first three.
  std::vector<engine::Label*> names, results;
  engine::Label* place = nullptr;
  engine::Label* user = nullptr;
  engine::Object* own_row = nullptr;
  std::vector<engine::Object*> placeholders;
};

struct LeaderboardTest : ::testing::Test {
  // The component asks for authentication when it is created, and the delivered answer settles it.
  // Passing false plays a refused sign-in.
  void SignIn(bool signed_in = true) {
    auto& login = game->CreateObject("LoginServices").AddComponent<LoginServices>();
    login.leaderboardId = "starbore.checkpoints";
    Deliver("sign_in_result", {signed_in});
  }
  Screen Open() {
    Screen s;
    engine::Object& window = game->CreateObject("LeaderboardWindow");
    // The window stays inactive while the board's lists are filled, so the component finds all its
    // labels when activation starts it.
    window.SetActive(false);
    auto& board = window.AddComponent<Leaderboard>();
    board.leaderboardId = "starbore.checkpoints";
    const auto label = [&](const std::string& name) {
      return &game->CreateObject(name, &window).AddComponent<engine::Label>();
    };
    for (int row = 0; row < 4; ++row) {
      s.names.push_back(label("Name" + std::to_string(row)));
      s.results.push_back(label("Result" + std::to_string(row)));
      board.name_0.push_back(s.names.back());
      board.results_0.push_back(s.results.back());
      if (row < 3) {
        s.placeholders.push_back(&game->CreateObject("Empty", &window));
        board.placeholders_0.push_back(s.placeholders.back());
      }
    }
    s.own_row = &game->CreateObject("OwnRow", &window);
    board.PlayerPlace.push_back(s.own_row);
    s.place = label("Place");
    board.placeUser.push_back(s.place);
    s.user = label("UserName");
    board.userName = s.user;
    s.board = &board;
    window.SetActive(true);
    game.Frames(1);
    return s;
  }
  void Deliver(const char* callback, const ValueList& args = {}) {
    ASSERT_EQ(fakes.Deliver("games", callback, args), "") << callback;
    game.Frames(1);
  }
  // Answers the screen's two queries: the top three and the player's own row, each in the two
  // steps the game asks in, then the names of the top three.
  void Answer(const ValueList& top, const ValueList& mine, const ValueList& users) {
    // The first two answers carry no rows, only a token each, which the game must send back to get
    // the rows. Answers are matched to questions by order, so the top three must come before the
    // player's row in both rounds. An empty token ends a query.
    Deliver("scores_loaded", {ValueList{}, "top-token"});
    Deliver("scores_loaded", {ValueList{}, "me-token"});
    Deliver("scores_loaded", {top, ""});
    Deliver("scores_loaded", {mine, ""});
    // The wrapping makes the whole list one argument; unwrapped, the braces could take its entries
    // as the arguments themselves.
    Deliver("users_loaded", {Value(users)});
  }
  static std::vector<std::string> Texts(const std::vector<engine::Label*>& labels) {
    std::vector<std::string> texts;
    for (const engine::Label* l : labels)
      texts.push_back(l->text);
    return texts;
  }

  GameWorld game;
  platform::headless::FakeClients fakes{game.world()};
};

TEST_F(LeaderboardTest, SignInAtCreationMakesTheProviderTheScoreReceiver) {
  SignIn();
#ifdef NDEBUG
  // Provider logging is expected to follow the build: off where NDEBUG is defined, on elsewhere.
  const bool verbose = false;
#else
  const bool verbose = true;
#endif
  EXPECT_EQ(CallsOf(game.world(), "games", "set_debug_logging"), std::vector<ValueList>{{verbose}});
  EXPECT_EQ(CountCalls(game.world(), "games", "activate"), 1);
  EXPECT_EQ(CallsOf(game.world(), "games", "authenticate"), std::vector<ValueList>{{"once"}});
  // Sign-in is expected to leave four empty names and two zero places.
  EXPECT_EQ(LoginServices::saveName_0, std::vector<std::string>(4));
  EXPECT_EQ(LoginServices::placeUserNomber, std::vector<std::int64_t>(2));
}

struct RankCase {
  const char* name;
  ValueList top;   // [value, user id, rank]
  ValueList mine;  // the player's own row: one entry, wrapped in Value so no compiler takes the
                   // braced row for the whole list
  std::vector<std::string> names, results;
  // Text of the place label, padded to two digits; empty when the player is among the best three
  // or has no row.
  std::string place;
  bool own_row_shown;
  std::vector<bool> placeholders;
};

void PrintTo(const RankCase& c, std::ostream* os) {
  *os << c.name;
}

class LeaderboardRankTest : public LeaderboardTest,
                            public ::testing::WithParamInterface<RankCase> {};

TEST_P(LeaderboardRankTest, TheScreenShowsTheBestThreeAndThePlayersOwnRow) {
  const RankCase& c = GetParam();
  SignIn();
  Screen s = Open();
  EXPECT_EQ(CallsOf(game.world(), "games", "load_scores"),
            (std::vector<ValueList>{
                {"starbore.checkpoints", "top", 3, "public", "all_time"},
                {"starbore.checkpoints", "player_centred", 1, "public", "all_time"}}));
  // The users come in an order unlike the ranks, and some cases have no use for all of them, so
  // names must be matched by user id and not by position.
  Answer(c.top, c.mine,
         {ValueList{"ann", "<color=red>Ann</color>"}, ValueList{"bob", "Bob"},
          ValueList{"me", "Player"}, ValueList{"cy", "Cy"}});
  EXPECT_EQ(CallsOf(game.world(), "games", "load_more_scores"),
            (std::vector<ValueList>{{"top-token", 3}, {"me-token", 1}}));
  game.Seconds(3.1);  // the screen looks again and takes what came
  EXPECT_EQ(Texts(s.names), c.names);
  EXPECT_EQ(Texts(s.results), c.results);
  EXPECT_EQ(s.place->text, c.place);
  EXPECT_EQ(s.own_row->active_self(), c.own_row_shown);
  EXPECT_EQ(s.user->text, "Player");
  for (std::size_t row = 0; row < s.placeholders.size(); ++row)
    EXPECT_EQ(s.placeholders[row]->active_self(), c.placeholders[row]) << row;
  for (const engine::Label* name : s.names)
    EXPECT_FALSE(name->rich_text) << "names are text, never markup";
}

// 2 to the power 40 plus 3 is 1099511627779. It doesn't fit 32 bits, and a float would lose the
// final 3, so a narrowing anywhere on the way to the label shows.
const std::int64_t kHuge = (std::int64_t{1} << 40) + 3;

// A player ranked second already stands in the list, so the own row is hidden and its result stays
// empty. Ranks 7 and 12 lie outside the best three and show as 07 and 12. With two entries only
// the third placeholder stays on.
INSTANTIATE_TEST_SUITE_P(
    Places, LeaderboardRankTest,
    ::testing::Values(
        RankCase{"Second",
                 {ValueList{30, "ann", 1}, ValueList{20, "me", 2}, ValueList{10, "bob", 3}},
                 {Value(ValueList{20, "me", 2})},
                 {"<color=red>Ann</color>", "Player", "Bob", "Player"},
                 {"30", "20", "10", ""},
                 "",
                 false,
                 {false, false, false}},
        RankCase{"Seventh",
                 {ValueList{30, "ann", 1}, ValueList{20, "bob", 2}, ValueList{10, "cy", 3}},
                 {Value(ValueList{4, "me", 7})},
                 {"<color=red>Ann</color>", "Bob", "Cy", "Player"},
                 {"30", "20", "10", "4"},
                 "07",
                 true,
                 {false, false, false}},
        RankCase{"Twelfth",
                 {ValueList{kHuge, "ann", 1}, ValueList{20, "bob", 2}, ValueList{10, "cy", 3}},
                 {Value(ValueList{2, "me", 12})},
                 {"<color=red>Ann</color>", "Bob", "Cy", "Player"},
                 {"1099511627779", "20", "10", "2"},
                 "12",
                 true,
                 {false, false, false}},
        RankCase{"TwoEntries",
                 {ValueList{30, "ann", 1}, ValueList{20, "bob", 2}},
                 {},
                 {"<color=red>Ann</color>", "Bob", "", "Player"},
                 {"30", "20", "", ""},
                 "",
                 false,
                 {false, false, true}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LeaderboardTest, WithoutSignInTheScreenAsksNothingAndLooksAgainEveryFiveSeconds) {
  SignIn(false);
  Screen s = Open();
  EXPECT_EQ(CountCalls(game.world(), "games", "load_scores"), 0);
  // Counted after opening, so looks made while the screen opens don't matter. The first repeat
  // falls within 3.1 seconds and the next 5 seconds later, so the total of 8.1 seconds holds
  // exactly two.
  const int looks_before = CountCalls(game.world(), "games", "is_authenticated");
  game.Seconds(3.1);
  EXPECT_EQ(CountCalls(game.world(), "games", "is_authenticated"), looks_before + 1);
  game.Seconds(5);
  EXPECT_EQ(CountCalls(game.world(), "games", "is_authenticated"), looks_before + 2);
  for (engine::Object* placeholder : s.placeholders)
    EXPECT_TRUE(placeholder->active_self()) << "an empty board says so";
  s.board->ShowRecords("");
  EXPECT_EQ(CountCalls(game.world(), "games", "show_leaderboard"), 0);
}

TEST_F(LeaderboardTest, AFailingProviderLeavesPlaceholdersAndTheFullBoardOpensWhenSignedIn) {
  SignIn();
  // Set after sign-in, so signing in succeeds and only the later questions fail.
  fakes.SetState("games", {{"fail", true}});
  Screen s = Open();
  game.Seconds(3.1);
  for (engine::Object* placeholder : s.placeholders)
    EXPECT_TRUE(placeholder->active_self());
  EXPECT_EQ(Texts(s.results), std::vector<std::string>(4));
  // The argument has no say: the board opened is the one named in the component's leaderboardId.
  s.board->ShowRecords("ignored");
  EXPECT_EQ(CallsOf(game.world(), "games", "show_leaderboard"),
            std::vector<ValueList>{{"starbore.checkpoints"}});
}

// The settings' name field over the fake provider.
TEST_F(LeaderboardTest, TheNameChosenInTheSettingsIsStoredAndHandedToTheProvider) {
  game.prefs().SetString(kPlayerNameKey, "Mira");  // chosen at an earlier launch
  SignIn();
  EXPECT_EQ(CallsOf(game.world(), "games", "set_display_name"), std::vector<ValueList>{{"Mira"}});
  engine::Object& window = game->CreateObject("MoreSettingsWindow");
  window.SetActive(false);
  auto& field = game->CreateObject("Field", &window).AddComponent<engine::TextField>();
  auto& name = window.AddComponent<PlayerName>();
  name.field = &field;
  window.SetActive(true);
  game.Frames(1);
  EXPECT_EQ(field.text(), "Mira") << "the name the provider uses now";
  // Baseline for the check below, since sign-in may already have asked for scores.
  const int queries = CountCalls(game.world(), "games", "load_scores");

  // The outer spaces go, the tab and space become one space, and the text is cut to 20 characters
  // with ë counted as one, which drops the last two words. The tags and quotes stay as typed.
  name.Choose("  Zoë <b>\"Ace\"</b>\t and more letters ");
  const std::string tidy = "Zoë <b>\"Ace\"</b> and";
  EXPECT_EQ(game.prefs().GetString(kPlayerNameKey), tidy);
  EXPECT_EQ(CallsOf(game.world(), "games", "set_display_name").back(), ValueList{tidy});
  EXPECT_EQ(LoginServices::nameCurrentPlayer, tidy);
  EXPECT_EQ(field.text(), tidy);
  EXPECT_EQ(CountCalls(game.world(), "games", "load_scores"), queries + 2)
      << "the extract is asked for again, with the new name in the player's row";

  // Cleared: the provider's own name for the player again.
  name.Choose("   ");
  // Blank input is tidied to an empty string, which is stored and sent on like a name rather than
  // ignored.
  EXPECT_EQ(game.prefs().GetString(kPlayerNameKey), "");
  EXPECT_EQ(CallsOf(game.world(), "games", "set_display_name").back(), ValueList{""});
}

// The full board as the desktop shows it: 30 players, the player 21st.
struct FullBoardTest : ::testing::Test {
  // Positions count from zero, so own = 20 is the player ranked 21st; -1 means the player has no
  // row.
  engine::Object& Show(std::int64_t entries, std::int64_t own) {
    FullBoard board;
    board.entry_count = entries;
    board.own_position = own;
    // Returns the rows from first on, at most count of them and none past the end: with 30
    // entries, first 28 and count 5 give ranks 29 and 30. The numbers are captured by value
    // because the board calls this after Show has returned.
    board.rows = [entries, own](std::int64_t first, int count) {
      std::vector<BoardRow> rows;
      for (std::int64_t p = first; p < std::min<std::int64_t>(entries, first + count); ++p)
        rows.push_back({p + 1, "<b>P" + std::to_string(p + 1), 100 - p, p == own});
      return rows;
    };
    root = &ShowFullLeaderboard(game.world(), std::move(board));
    game.Frames(1);
    return *root;
  }
  LeaderboardBoard& List() {
    return *root->FindDescendant("Window/Card/List")->GetComponent<LeaderboardBoard>();
  }
  // Row views that have no entry to show are inactive, so skipping them gives just the ranks on
  // screen, top to bottom.
  std::vector<std::string> Ranks() {
    std::vector<std::string> ranks;
    for (const LeaderboardBoard::RowView& row : List().rows) {
      if (row.row->active_self())
        ranks.push_back(row.rank->text);
    }
    return ranks;
  }

  GameWorld game;
  engine::Ref<engine::Object> root;
};

TEST_F(FullBoardTest, OpensOnThePlayersRowAndScrollsByWheelKeysAndDrag) {
  Show(30, 20);
  LeaderboardBoard& list = List();
  const std::size_t visible = list.rows.size();
  // The player's row opens in the middle: with 10 row views the list would start at position 15
  // and the player would sit in slot 5.
  EXPECT_EQ(list.first(), 20 - static_cast<std::int64_t>(visible) / 2);
  const std::int64_t own_slot = 20 - list.first();
  EXPECT_EQ(list.rows[own_slot].face->color, list.own_row_color);
  EXPECT_EQ(list.rows[0].face->color, list.row_color);
  EXPECT_EQ(list.rows[own_slot].name->text, "<b>P21");
  EXPECT_FALSE(list.rows[own_slot].name->rich_text);

  const std::int64_t start = list.first();
  game->input().Scroll({0, 1});  // a notch away: better places
  game.Frames(1);
  EXPECT_EQ(list.first(), start - 3);
  // The first key shows the focus on the list, the next ones scroll it.
  EXPECT_TRUE(game->ui_events().Navigate(engine::NavigationKey::kDown));
  EXPECT_EQ(game->ui_events().FocusRing(), &list.object());
  // One key step moves one row, so three rows back and one forward leaves start - 2.
  EXPECT_TRUE(game->ui_events().Navigate(engine::NavigationKey::kDown));
  EXPECT_EQ(list.first(), start - 2);

  // Dragging the list up by two rows brings two later rows in.
  const engine::Rect row = list.rows[0].row->GetComponent<engine::RectTransform>()->ScreenRect();
  const engine::Vec2 at{row.x + row.width / 2, row.y + row.height / 2};
  game->input().PointerDown(at);
  game.Frames(1);
  // 2.2 row heights count as two whole rows, which takes the list from start - 2 back to start.
  // The extra 0.2 keeps the drag clear of the exact two-row boundary.
  game->input().PointerMove({at.x, at.y + 2.2f * row.height});
  game.Frames(1);
  game->input().PointerUp({at.x, at.y + 2.2f * row.height});
  game.Frames(1);
  EXPECT_EQ(list.first(), start);

  // Never past either end.
  list.ScrollBy(-100);
  EXPECT_EQ(Ranks().front(), "1");
  list.ScrollBy(100);
  EXPECT_EQ(Ranks().back(), "30");
  // At the far end the list stops with its last row view filled, not scrolled on into empty slots.
  EXPECT_EQ(Ranks().size(), visible);
}

TEST_F(FullBoardTest, AnEmptyBoardSaysSoAndTheBackKeyClosesIt) {
  // Kept apart from root, which the next Show points at the new board; this reference then tells
  // whether the old one is gone.
  const engine::Ref<engine::Object> first = &Show(0, -1);
  EXPECT_TRUE(Ranks().empty());
  EXPECT_TRUE(root->FindDescendant("Window/Card/List/Empty")->active_self());
  Show(3, -1);  // a second board replaces the first
  EXPECT_FALSE(first);
  EXPECT_EQ(Ranks(), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_FALSE(root->FindDescendant("Window/Card/List/Empty")->active_self());
  EXPECT_TRUE(game->ui_events().Navigate(engine::NavigationKey::kBack));
  game.Frames(1);
  EXPECT_FALSE(root);
}

}  // namespace
}  // namespace starbore::testing
