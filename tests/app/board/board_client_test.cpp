// The desktop's game services with the shared board, against the real server and a PostgreSQL of
// their own: a run played while the server is away waits on disk, survives the game's restart and
// reaches the server once it answers, and the boards read meanwhile are this computer's; two
// players on one computer then see each other's checked runs.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <pqxx/pqxx>

#include "app/board/board_store.h"
#include "platform/local/board_game_services_client.h"
#include "platform/local/leaderboard_database.h"
#include "platform/local/local_game_services_client.h"
#include "tests/app/board/running_server.h"
#include "tests/app/board/temp_postgres.h"
#include "tests/engine/test_world.h"
#include "tests/support/recorded_run.h"

namespace starbore::board {
namespace {

namespace fs = std::filesystem;
using platform::local::BoardEntry;
using platform::local::BoardGameServicesClient;

constexpr const char* kBoard = "starbore.checkpoints";

// A loopback port nothing listens on (for now).
int FreePort() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  ::close(s);
  return port;
}

// One copy of the game's services on this computer: its own data folder, its own world.
struct Player {
  Player(const fs::path& folder, const std::string& address, const std::string& name)
      : database(folder / platform::local::LeaderboardDatabase::kFileName,
                 [this](std::string_view line) { world->log().Write(line); }),
        local(world.world(), database, {"local:" + name, name}),
        board(world.world(), local,
              {.address = address,
               .data_folder = folder,
               .first_retry_seconds = 0.05,
               .last_retry_seconds = 0.2}) {
    board.SetRowsView(
        [this](const std::string&, std::vector<BoardEntry> entries, std::int64_t own) {
          shown = std::move(entries);
          own_position = own;
        });
    board.Authenticate(engine::SignInPrompt::kOnce, nullptr);
    Pump();
  }
  void Pump() {
    board.Poll();
    world.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Pumps until `done` holds, for at most a minute of a loaded machine.
  template <typename Done>
  bool PumpUntil(Done done) {
    for (int i = 0; i < 6000; ++i) {
      if (done())
        return true;
      Pump();
    }
    return done();
  }
  bool Report(const engine::RunRecord& run) {
    std::optional<bool> ok;
    board.ReportRun(kBoard, run, [&ok](bool kept) { ok = kept; });
    PumpUntil([&ok] { return ok.has_value(); });
    return ok.value_or(false);
  }
  engine::ScorePage Top(int rows) {
    std::optional<engine::ScorePage> answer;
    board.LoadScores(kBoard, engine::ScoreStart::kTop, rows, engine::ScoreCollection::kPublic,
                     engine::ScoreTimeSpan::kAllTime,
                     [&answer](const engine::ScorePage& page) { answer = page; });
    PumpUntil([&answer] { return answer.has_value(); });
    return answer.value_or(engine::ScorePage{});
  }
  // The top of the board once it lists `count` entries.
  engine::ScorePage TopOnceListing(std::size_t count) {
    engine::ScorePage page;
    PumpUntil([&] {
      page = Top(10);
      return page.scores.size() >= count;
    });
    return page;
  }
  std::vector<engine::UserProfile> Users(const std::vector<std::string>& ids) {
    std::optional<std::vector<engine::UserProfile>> answer;
    board.LoadUsers(ids, [&answer](const std::vector<engine::UserProfile>& u) { answer = u; });
    PumpUntil([&answer] { return answer.has_value(); });
    return answer.value_or(std::vector<engine::UserProfile>{});
  }

  engine::testing::TestWorld world;
  platform::local::LeaderboardDatabase database;
  platform::local::LocalGameServicesClient local;
  BoardGameServicesClient board;
  std::vector<BoardEntry> shown;
  std::int64_t own_position = -2;
};

class BoardClient : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    postgres_ = new testing::TempPostgres();
    if (!postgres_->ok())
      return;
    store_ = new BoardStore(postgres_->connection_string(), 4);
    store_->Migrate();
    ann_run_ = new engine::RunRecord(starbore::testing::PlayRecordedRun(7));
    bob_run_ = new engine::RunRecord(starbore::testing::PlayRecordedRun(11));
    // A record is taken once by the server, whoever posts it: each case plays runs of its own.
    away_run_ = new engine::RunRecord(starbore::testing::PlayRecordedRun(13));
  }
  static void TearDownTestSuite() {
    delete store_;
    delete postgres_;
    delete ann_run_;
    delete bob_run_;
    delete away_run_;
  }
  void SetUp() override {
    ASSERT_TRUE(postgres_->ok()) << postgres_->error();
    // Each case starts from an empty board.
    pqxx::connection c(postgres_->connection_string());
    pqxx::work w(c);
    w.exec("TRUNCATE bests, runs, players RESTART IDENTITY CASCADE");
    w.commit();
    folder_ = fs::temp_directory_path() / ("starbore_board_client_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  static inline testing::TempPostgres* postgres_ = nullptr;
  static inline BoardStore* store_ = nullptr;
  static inline engine::RunRecord* ann_run_ = nullptr;
  static inline engine::RunRecord* bob_run_ = nullptr;
  static inline engine::RunRecord* away_run_ = nullptr;
  fs::path folder_;
};

TEST_F(BoardClient, ARunPlayedWhileTheServerIsAwayWaitsOnDiskAndReachesItAfterARestart) {
  const int port = FreePort();
  const std::string address = "http://127.0.0.1:" + std::to_string(port) + "/";
  {
    Player ann(folder_ / "ann", address, "Ann");
    EXPECT_TRUE(ann.Report(*away_run_));
    EXPECT_EQ(ann.board.QueuedRuns(), 1u);
    // Without the server the board is this computer's, the run on it.
    const engine::ScorePage page = ann.Top(3);
    ASSERT_EQ(page.scores.size(), 1u);
    EXPECT_EQ(page.scores[0].user_id, "local:Ann");
    EXPECT_EQ(page.scores[0].value, away_run_->score);
    ann.Pump();
    EXPECT_EQ(ann.board.QueuedRuns(), 1u);
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_ / "ann" / "board-queue"),
                          fs::directory_iterator()),
            1);

  testing::RunningServer server(*store_, testing::Unlimited(), port);
  ASSERT_EQ(server.port(), port);
  Player ann(folder_ / "ann", address, "Ann");
  ASSERT_TRUE(ann.PumpUntil([&] { return ann.board.QueuedRuns() == 0; })) << server.log();
  const engine::ScorePage page = ann.TopOnceListing(1);
  ASSERT_EQ(page.scores.size(), 1u) << server.log();
  EXPECT_EQ(page.scores[0].user_id.rfind("board:", 0), 0u);
  EXPECT_EQ(page.scores[0].value, away_run_->score);
  EXPECT_EQ(page.scores[0].rank, 1);
  EXPECT_EQ(ann.Users({page.scores[0].user_id}),
            (std::vector<engine::UserProfile>{{page.scores[0].user_id, "Ann"}}));
  // The token is the board's secret: on disk for this account only, never in the log.
  const fs::perms perms = fs::status(folder_ / "ann" / "board.json").permissions();
  EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
  EXPECT_EQ(server.log().find("Bearer"), std::string::npos);
}

TEST_F(BoardClient, TwoPlayersOnOneComputerSeeEachOthersCheckedRuns) {
  testing::RunningServer server(*store_, testing::Unlimited());
  const std::string address = "http://127.0.0.1:" + std::to_string(server.port());
  Player ann(folder_ / "ann", address, "Ann");
  Player bob(folder_ / "bob", address, "Bob");
  EXPECT_TRUE(ann.Report(*ann_run_));
  EXPECT_TRUE(bob.Report(*bob_run_));
  // Bob claims a checkpoint more than his run passed: the server's replay refuses it.
  engine::RunRecord forged = *bob_run_;
  forged.checkpoint_frames.push_back(static_cast<std::uint32_t>(forged.frames.size()));
  forged.score += 100;
  EXPECT_TRUE(bob.Report(forged));
  ASSERT_TRUE(bob.PumpUntil([&] { return bob.board.QueuedRuns() == 0; }));

  for (Player* player : {&ann, &bob}) {
    const engine::ScorePage page = player->TopOnceListing(2);
    ASSERT_EQ(page.scores.size(), 2u) << server.log();
    std::vector<std::string> ids;
    for (const engine::LeaderboardScore& score : page.scores)
      ids.push_back(score.user_id);
    std::vector<std::string> names;
    for (const engine::UserProfile& user : player->Users(ids))
      names.push_back(user.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Ann", "Bob"}));
    EXPECT_LE(page.scores[1].value, std::max(ann_run_->score, bob_run_->score));
  }

  // A name chosen later reaches the server's board.
  ann.board.SetDisplayName("Anna");
  ASSERT_TRUE(ann.PumpUntil([&] {
    const engine::ScorePage page = ann.Top(10);
    std::vector<std::string> ids;
    for (const engine::LeaderboardScore& score : page.scores)
      ids.push_back(score.user_id);
    for (const engine::UserProfile& user : ann.Users(ids)) {
      if (user.name == "Anna")
        return true;
    }
    return false;
  })) << server.log();

  // The full board: both rows, the player's own marked.
  bob.board.ShowLeaderboard(kBoard);
  ASSERT_TRUE(bob.PumpUntil([&] { return bob.own_position != -2; }));
  ASSERT_EQ(bob.shown.size(), 2u);
  ASSERT_GE(bob.own_position, 0);
  EXPECT_EQ(bob.shown[static_cast<std::size_t>(bob.own_position)].name, "Bob");
  EXPECT_EQ(bob.shown[static_cast<std::size_t>(bob.own_position)].score, bob_run_->score);
}

}  // namespace
}  // namespace starbore::board
