/*
 * Runs the local game services client against a real leaderboard database in a temporary folder,
 * with a test world supplying the frames. Requests answer through callbacks when a frame runs, so
 * the helpers call the client, advance one frame and hand back what the callback stored. The
 * fixture seeds three other players' runs, and the tests compare the client's answers with what
 * the database then holds.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/local/leaderboard_database.h"
#include "platform/local/local_game_services_client.h"
#include "tests/engine/test_world.h"

namespace platform::local {
namespace {

namespace fs = std::filesystem;
using engine::ScoreCollection;
using engine::ScorePage;
using engine::ScoreStart;
using engine::ScoreTimeSpan;

constexpr const char* kBoard = "starbore.checkpoints";

class LocalGameServicesClientTest : public ::testing::Test {
 protected:
  LocalGameServicesClientTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test name and process id keep tests running side by side out of each other's folder.
    // Process ids get reused, so a folder left by an earlier run is removed before the database
    // opens.
    folder_ = fs::temp_directory_path() /
              ("starbore_games_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    // The log callback reaches world_ through this. world_ is declared before database_, so it is
    // built earlier and destroyed later.
    database_.emplace(folder_ / LeaderboardDatabase::kFileName,
                      [this](std::string_view line) { world_->log().Write(line); });
    // The client is given the database itself, so the database has to be in place first. The
    // markup in the name shows that it comes back exactly as given.
    client_.emplace(world_.world(), *database_, LocalPlayer{"local:me", "<b>Me</b>"});
    // Others who played on this computer before.
    database_->SetPlayerName("local:ann", "Ann");
    // Only Ann has been given a name; bob and cy have runs but no name, which the LoadUsers check
    // below relies on.
    for (auto [player, score] : {std::pair{"local:ann", 30}, {"local:bob", 20}, {"local:cy", 10}})
      database_->RecordRun(kBoard, player, score, "2025-03-01T10:00:00");
  }
  ~LocalGameServicesClientTest() override {
    // Torn down in reverse: the client uses the database, and the database has its file in the
    // folder, so the folder goes last.
    client_.reset();
    database_.reset();
    fs::remove_all(folder_);
  }

  void SignIn() {
    // The sign-in takes effect when a frame runs, so without the frame the player would still be
    // signed out on return.
    client_->Authenticate(engine::SignInPrompt::kOnce, nullptr);
    world_.Frames(1);
  }
  void Report(std::int64_t score) {
    client_->ReportScore(kBoard, score, nullptr);
    world_.Frames(1);
  }
  ScorePage Scores(ScoreStart start, int rows,
                   ScoreCollection collection = ScoreCollection::kPublic,
                   ScoreTimeSpan span = ScoreTimeSpan::kAllTime) {
    ScorePage answer;
    // The callback writes to a local by reference, so the frame that runs it must come before the
    // return.
    client_->LoadScores(kBoard, start, rows, collection, span,
                        [&](const ScorePage& page) { answer = page; });
    world_.Frames(1);
    return answer;
  }
  ScorePage More(const std::string& token, int rows) {
    ScorePage answer;
    client_->LoadMoreScores(token, rows, [&](const ScorePage& page) { answer = page; });
    world_.Frames(1);
    return answer;
  }

  fs::path folder_;
  engine::testing::TestWorld world_;
  std::optional<LeaderboardDatabase> database_;
  std::optional<LocalGameServicesClient> client_;
};

TEST_F(LocalGameServicesClientTest, SignsInAtTheNextFrameUnderTheChosenName) {
  // Starts without a value, so a callback that never ran cannot pass for one that answered false.
  std::optional<bool> result;
  client_->Authenticate(engine::SignInPrompt::kNever, [&](bool ok) { result = ok; });
  EXPECT_FALSE(client_->IsAuthenticated());
  EXPECT_EQ(client_->DisplayName(), "");
  world_.Frames(1);
  EXPECT_EQ(result, true);
  EXPECT_TRUE(client_->IsAuthenticated());
  EXPECT_EQ(client_->DisplayName(), "<b>Me</b>");
  EXPECT_EQ(database_->Names({"local:me"}),
            (std::vector<std::pair<std::string, std::string>>{{"local:me", "<b>Me</b>"}}));
}

TEST_F(LocalGameServicesClientTest, AChosenNameRenamesThePlayersRunsAndAnEmptyOneGivesTheOwnBack) {
  // The name set while signed out is not shown yet, but it is kept: the sign-in below comes up as
  // Zoë and not as the name the fixture passed in.
  client_->SetDisplayName("Zoë");
  EXPECT_EQ(client_->DisplayName(), "") << "nobody is signed in yet";
  SignIn();
  Report(25);
  EXPECT_EQ(client_->DisplayName(), "Zoë");
  EXPECT_EQ(database_->Names({"local:me"}),
            (std::vector<std::pair<std::string, std::string>>{{"local:me", "Zoë"}}));
  client_->SetDisplayName("Ann");
  // A name another player goes by is theirs too: players are told apart by their identifiers.
  EXPECT_EQ(database_->Names({"local:me"}),
            (std::vector<std::pair<std::string, std::string>>{{"local:me", "Ann"}}));
  EXPECT_EQ(database_->Names({"local:ann"}),
            (std::vector<std::pair<std::string, std::string>>{{"local:ann", "Ann"}}));
  client_->SetDisplayName("");
  EXPECT_EQ(client_->DisplayName(), "<b>Me</b>");
  EXPECT_EQ(database_->Names({"local:me"}),
            (std::vector<std::pair<std::string, std::string>>{{"local:me", "<b>Me</b>"}}));
}

TEST_F(LocalGameServicesClientTest, NothingIsReadOrRecordedBeforeSignIn) {
  std::optional<bool> reported;
  client_->ReportScore(kBoard, 50, [&](bool ok) { reported = ok; });
  world_.Frames(1);
  EXPECT_EQ(reported, false);
  EXPECT_TRUE(Scores(ScoreStart::kTop, 3).scores.empty());
  // Just the three seeded entries: the refused 50 left no row behind.
  EXPECT_EQ(database_->EntryCount(kBoard), 3);
}

TEST_F(LocalGameServicesClientTest, ReportedRunsRankAndBothAnswersOfAQueryHoldTheSameWindow) {
  SignIn();
  Report(25);
  Report(12);  // not the player's best
  const ScorePage top = Scores(ScoreStart::kTop, 3);
  // The 25 falls between Ann's 30 and bob's 20 and so takes rank 2. The later 12 does not replace
  // it, and cy's 10 is fourth, outside the three rows asked for.
  const std::vector<engine::LeaderboardScore> expected_top = {
      {30, "local:ann", 1}, {25, "local:me", 2}, {20, "local:bob", 3}};
  EXPECT_EQ(top.scores, expected_top);
  // The token reads again from the same first row and does not step on to the following rows.
  // Asking for 4 therefore gives these three and cy.
  EXPECT_EQ(More(top.next_page, 3).scores, expected_top);
  EXPECT_EQ(More(top.next_page, 4).scores.size(), 4u) << "the same window, grown";

  const ScorePage mine = Scores(ScoreStart::kCentredOnPlayer, 1);
  const std::vector<engine::LeaderboardScore> expected_mine = {{25, "local:me", 2}};
  EXPECT_EQ(mine.scores, expected_mine);
  EXPECT_EQ(More(mine.next_page, 1).scores, expected_mine);
  // Three rows centred on rank 2 cover ranks 1 to 3, so Ann comes first.
  EXPECT_EQ(Scores(ScoreStart::kCentredOnPlayer, 3).scores.front().user_id, "local:ann");

  std::vector<engine::UserProfile> users;
  // bob is asked for but has no name on record, so he is left out; the other two come back in the
  // order asked.
  client_->LoadUsers({"local:bob", "local:me", "local:ann"},
                     [&](const std::vector<engine::UserProfile>& found) { users = found; });
  world_.Frames(1);
  EXPECT_EQ(users,
            (std::vector<engine::UserProfile>{{"local:me", "<b>Me</b>"}, {"local:ann", "Ann"}}));
}

TEST_F(LocalGameServicesClientTest, QueriesWithNothingToShowAnswerEmptyPages) {
  SignIn();
  EXPECT_EQ(Scores(ScoreStart::kCentredOnPlayer, 1), ScorePage{}) << "no score of my own yet";
  // The board holds three public all-time rows at this point, so these empty pages come from the
  // collection and the time span, not from an empty board.
  EXPECT_EQ(Scores(ScoreStart::kTop, 3, ScoreCollection::kFriends), ScorePage{});
  EXPECT_EQ(Scores(ScoreStart::kTop, 3, ScoreCollection::kPublic, ScoreTimeSpan::kToday),
            ScorePage{});
  // In turn: nothing at all, a start that is not a number, a negative start, a number without a
  // board, and a board left empty.
  for (const char* token : {"", "x:board", "-1:board", "5", "9:" /* no board */})
    EXPECT_EQ(More(token, 3), ScorePage{}) << token;
}

TEST_F(LocalGameServicesClientTest, TheFullBoardOpensOnlyForASignedInPlayer) {
  std::vector<std::string> shown;
  client_->SetBoardView([&](const std::string& board) { shown.push_back(board); });
  // Asked while signed out, so the view must not hear of it. The single entry expected below comes
  // from the second call.
  client_->ShowLeaderboard(kBoard);
  SignIn();
  client_->ShowLeaderboard(kBoard);
  EXPECT_EQ(shown, (std::vector<std::string>{kBoard}));
}

}  // namespace
}  // namespace platform::local
