/*
 * Checks the SQLite leaderboard by recording runs, closing the database and reading the ranking
 * back through a new one on the same file. The fixture gives each test its own folder and gathers
 * the log lines of all databases it opens, so a line count covers several sessions. The fault
 * cases first store two good runs, then spoil or limit the file, and expect one log line while
 * scores go on being recorded and shown. Scopes matter here: a database closes when its pointer
 * goes, and several tests rely on that happening before the file is touched or reopened.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/local/leaderboard_database.h"

namespace platform::local {
namespace {

namespace fs = std::filesystem;

// The runs here all carry the same time, so the order among equal scores has to come from the
// order in which they were recorded.
constexpr const char* kBoard = "starbore.checkpoints";
constexpr const char* kWhen = "2025-03-10T12:00:00";

class LeaderboardDatabaseTest : public ::testing::Test {
 protected:
  LeaderboardDatabaseTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::temp_directory_path() /
              ("starbore_board_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left. The folder is not created
    // again here, so a test that plants a file must make it first.
    fs::remove_all(folder_);
  }
  ~LeaderboardDatabaseTest() override { fs::remove_all(folder_); }

  fs::path File() const { return folder_ / LeaderboardDatabase::kFileName; }
  std::unique_ptr<LeaderboardDatabase> Open(LeaderboardDatabase::Options options = {}) {
    return std::make_unique<LeaderboardDatabase>(
        File(), [this](std::string_view line) { log_.emplace_back(line); }, options);
  }

  fs::path folder_;
  std::vector<std::string> log_;
};

TEST_F(LeaderboardDatabaseTest, BestRunsRankWithTiesSharingARankAndLastAcrossReopening) {
  {
    // The block ends this session, so the checks below read what reached the file.
    auto board = Open();
    board->SetPlayerName("a", "Ann");
    board->SetPlayerName("b", "Bob");
    board->SetPlayerName("c", "Cy");
    board->RecordRun(kBoard, "a", 3, kWhen);
    board->RecordRun(kBoard, "b", 20, kWhen);
    board->RecordRun(kBoard, "c", 20, kWhen);  // ties Bob, but later
    board->RecordRun(kBoard, "a", 15, kWhen);  // Ann's best now
    board->RecordRun(kBoard, "a", 9, kWhen);
    board->RecordRun(kBoard, "d", 5, kWhen);   // no stored name
    board->RecordRun(kBoard, "b", 20, kWhen);  // equal to Bob's best: the first one stays
    board->RecordRun("other.board", "d", 99, kWhen);
  }
  auto board = Open();
  // Bests of 20, 20, 15 and 5 rank 1, 1, 3, 4: a tie shares a rank and the next rank skips. Bob
  // stays ahead of Cy because his 20 came first and his later equal run does not move it.
  EXPECT_EQ(board->Entries(kBoard, 0, 10),
            (std::vector<BoardEntry>{
                {1, "b", "Bob", 20}, {1, "c", "Cy", 20}, {3, "a", "Ann", 15}, {4, "d", "", 5}}));
  EXPECT_EQ(board->Entries(kBoard, 2, 1), (std::vector<BoardEntry>{{3, "a", "Ann", 15}}));
  EXPECT_EQ(board->EntryCount(kBoard), 4);
  // Position is a zero-based place in the list, not a rank: Cy has rank 1 but position 1, behind
  // Bob at 0.
  EXPECT_EQ(board->Position(kBoard, "b"), 0);
  EXPECT_EQ(board->Position(kBoard, "c"), 1);
  EXPECT_EQ(board->Position(kBoard, "d"), 3);
  EXPECT_EQ(board->Position(kBoard, "nobody"), std::nullopt);
  EXPECT_EQ(board->Position("other.board", "d"), 0);
  // Starting at 4 with four entries is just past the end and gives an empty page.
  EXPECT_TRUE(board->Entries(kBoard, 4, 3).empty());
  EXPECT_TRUE(log_.empty()) << log_.front();
}

TEST_F(LeaderboardDatabaseTest, ScoresAndNamesComeBackExactly) {
  const std::int64_t huge = (std::int64_t{1} << 40) + 7;  // far past 32 bits
  const std::string tagged = "<color=red>Ann</color><size=80>";
  // Would end the statement and drop a table if names were pasted into the SQL text.
  const std::string quoted = "O'Brien \"Bob\"'); DROP TABLE runs; --";
  auto board = Open();
  board->SetPlayerName("a", tagged);
  board->SetPlayerName("b", quoted);
  board->SetPlayerName("b", quoted + " Jr");  // a changed name replaces the old one
  board->RecordRun(kBoard, "a", huge, kWhen);
  board->RecordRun(kBoard, "b", -1, kWhen);
  EXPECT_EQ(board->Entries(kBoard, 0, 5),
            (std::vector<BoardEntry>{{1, "a", tagged, huge}, {2, "b", quoted + " Jr", -1}}));
  // The answer follows the order of the ids asked for and leaves out the unknown one.
  EXPECT_EQ(board->Names({"b", "missing", "a"}), (std::vector<std::pair<std::string, std::string>>{
                                                     {"b", quoted + " Jr"}, {"a", tagged}}));
}

TEST_F(LeaderboardDatabaseTest, TenThousandRunsRankAsTheirBestScoresDo) {
  // The fixed seed gives the same runs each time, so a failure can be repeated.
  std::mt19937 random(11);
  std::map<std::string, std::int64_t> best;
  {
    auto board = Open();
    for (int run = 0; run < 10000; ++run) {
      std::string player = "p";
      player += std::to_string(random() % 300);
      const std::int64_t score = random() % 2000;
      board->RecordRun(kBoard, player, score, kWhen);
      // The right side is evaluated before best[player] on the left can create the entry, so count
      // still tells a new player from a known one.
      best[player] = std::max(best.count(player) ? best[player] : score, score);
    }
  }
  auto board = Open();
  const std::vector<BoardEntry> entries = board->Entries(kBoard, 0, 1000);
  ASSERT_EQ(entries.size(), best.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const BoardEntry& e = entries[i];
    EXPECT_EQ(e.score, best[e.player_id]);
    // The expected rank is one more than the number of strictly higher bests, so bests of 1999,
    // 1999 and 1998 give ranks 1, 1 and 3.
    const auto higher = std::count_if(best.begin(), best.end(),
                                      [&](const auto& other) { return other.second > e.score; });
    EXPECT_EQ(e.rank, higher + 1) << e.player_id;
    EXPECT_EQ(board->Position(kBoard, e.player_id), static_cast<std::int64_t>(i));
    if (i > 0) {
      EXPECT_LE(e.score, entries[i - 1].score);
    }
  }
}

// A fault and what sets it up: the game must go on through it with every score still shown.
struct FaultCase {
  const char* name;
  const char* log_fragment;
  // Runs once two runs ("a" 5, "b" 7) are stored and the database is closed; returns what must
  // stay alive (a second connection) while the faulty session plays.
  std::function<std::shared_ptr<void>(const fs::path& file)> make_fault;
  LeaderboardDatabase::Options options;
  // False where the fault replaces the file itself, so that runs "a" and "b" cannot come back.
  bool earlier_runs_survive = true;
};

// GoogleTest finds this by its name and uses it to print the parameter in place of a dump of its
// bytes.
void PrintTo(const FaultCase& c, std::ostream* os) {
  *os << c.name;
}

class LeaderboardFaultTest : public LeaderboardDatabaseTest,
                             public ::testing::WithParamInterface<FaultCase> {};

TEST_P(LeaderboardFaultTest, OneLogLineAndTheSessionPlaysOn) {
  const FaultCase& c = GetParam();
  {
    auto board = Open();
    board->RecordRun(kBoard, "a", 5, kWhen);
    board->RecordRun(kBoard, "b", 7, kWhen);
  }
  // Declared before the board, so it is destroyed after it: a held lock lasts through the whole
  // faulty session.
  const std::shared_ptr<void> fault = c.make_fault(File());
  auto board = Open(c.options);
  // Scores rise from 0 to 199, so each run is a new best that has to be stored, and "me" must end
  // at 199.
  for (int run = 0; run < 200; ++run)
    EXPECT_TRUE(board->RecordRun(kBoard, "me", run, kWhen));
  ASSERT_EQ(log_.size(), 1u) << log_.back();
  EXPECT_NE(log_[0].find(c.log_fragment), std::string::npos) << log_[0];

  using Order = std::vector<std::pair<std::string, std::int64_t>>;
  Order order;
  for (const BoardEntry& e : board->Entries(kBoard, 0, 10))
    order.emplace_back(e.player_id, e.score);
  const Order expected =
      c.earlier_runs_survive ? Order{{"me", 199}, {"b", 7}, {"a", 5}} : Order{{"me", 199}};
  EXPECT_EQ(order, expected);
}

std::shared_ptr<void> HoldWriteLock(const fs::path& file) {
  sqlite3* other = nullptr;
  EXPECT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // Takes the write lock at once, where a plain BEGIN would wait for the first write. The
  // transaction is left open until the deleter closes the connection, which rolls it back.
  EXPECT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  return std::shared_ptr<void>(other, [](void* db) { sqlite3_close(static_cast<sqlite3*>(db)); });
}

std::shared_ptr<void> Overwrite(const fs::path& file) {
  std::error_code ignored;
  // A write-ahead log left beside the file could supply good pages in place of the overwritten
  // ones.
  fs::remove(file.string() + "-wal", ignored);
  fs::remove(file.string() + "-shm", ignored);
  // 8192 equal bytes have no SQLite header, so the file cannot be taken for a database.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(8192, '\x5a');
  return nullptr;
}

// A pipe nobody writes to, where the file was: opening it for reading would wait for ever.
std::shared_ptr<void> ReplaceWithPipe(const fs::path& file) {
  // mkfifo fails when the path exists, so the database file has to go first.
  fs::remove(file);
  EXPECT_EQ(::mkfifo(file.c_str(), 0600), 0);
  return nullptr;
}

LeaderboardDatabase::Options FewPages() {
  LeaderboardDatabase::Options options;
  options.max_pages = 8;
  return options;
}

// The short busy timeout keeps the locked case from waiting long for a lock that is not released
// during the session. The case names become part of the test names, so they must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Faults, LeaderboardFaultTest,
    ::testing::Values(FaultCase{"locked", "kept in memory", HoldWriteLock, {.busy_timeout_ms = 20}},
                      FaultCase{"full", "kept in memory", [](const fs::path&) { return nullptr; },
                                FewPages()},
                      FaultCase{"damaged", "is damaged", Overwrite, {}, false},
                      FaultCase{"pipe",
                                "(not a regular file); this session's scores are kept in memory",
                                ReplaceWithPipe,
                                {},
                                false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LeaderboardDatabaseTest, DamagedFileIsSetAsideAndANewOneServesTheNextLaunch) {
  fs::create_directories(folder_);
  Overwrite(File());
  // The temporary database closes at the end of this statement, so the Open below is the next
  // launch.
  Open()->RecordRun(kBoard, "a", 3, kWhen);
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find("kept as leaderboard.db.damaged and a new one started"), std::string::npos)
      << log_[0];
  EXPECT_EQ(fs::file_size(folder_ / "leaderboard.db.damaged"), 8192u);

  auto board = Open();
  EXPECT_EQ(board->Entries(kBoard, 0, 5), (std::vector<BoardEntry>{{1, "a", "", 3}}));
  EXPECT_FALSE(board->in_memory());
  // Still the one line from the first launch: the new file opened without complaint.
  EXPECT_EQ(log_.size(), 1u);
}

TEST_F(LeaderboardDatabaseTest, AMemoryCopyShowsTheFileAndNeverWritesIt) {
  Open()->RecordRun(kBoard, "a", 3, kWhen);
  {
    auto copy = Open({.memory_copy = true});
    copy->RecordRun(kBoard, "b", 9, kWhen);
    // One run loaded from the file and one of the copy's own.
    EXPECT_EQ(copy->EntryCount(kBoard), 2);
    EXPECT_TRUE(copy->in_memory());
  }
  EXPECT_EQ(Open()->Entries(kBoard, 0, 5), (std::vector<BoardEntry>{{1, "a", "", 3}}));
  EXPECT_TRUE(log_.empty());
}

}  // namespace
}  // namespace platform::local
