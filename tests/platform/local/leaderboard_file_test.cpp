/*
 * Checks the JSON leaderboard file, mainly by feeding the same random runs to it and to the SQLite
 * database and comparing their answers. The fixture gives each test a fresh folder path and
 * collects log lines from all the boards it opens. Changes are written as they are made, so tests
 * open a second board on the same file, sometimes while the first is still open, to see what was
 * stored. The rest covers damaged files, the callback for written changes, and a path that cannot
 * be written.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/local/leaderboard_database.h"
#include "platform/local/leaderboard_file.h"

namespace platform::local {
namespace {

namespace fs = std::filesystem;

// With one time for all runs, ties can be ordered only by which run was recorded first.
constexpr const char* kBoard = "starbore.checkpoints";
constexpr const char* kWhen = "2025-03-10T12:00:00";

class LeaderboardFileTest : public ::testing::Test {
 protected:
  LeaderboardFileTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::temp_directory_path() / ("starbore_board_file_" + std::string(info->name()) +
                                           "_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
  }
  ~LeaderboardFileTest() override { fs::remove_all(folder_); }

  fs::path File() const { return folder_ / LeaderboardFile::kFileName; }
  std::unique_ptr<LeaderboardFile> Open(const fs::path& file) {
    return std::make_unique<LeaderboardFile>(
        file, [this](std::string_view line) { log_.emplace_back(line); });
  }
  std::unique_ptr<LeaderboardFile> Open() { return Open(File()); }
  // Makes the folder too, because the fixture only removes it and an output stream does not create
  // folders.
  void Plant(const std::string& text) {
    fs::create_directories(folder_);
    std::ofstream(File(), std::ios::binary) << text;
  }

  fs::path folder_;
  std::vector<std::string> log_;
};

// The browser's boards and the desktop's must rank alike: the same runs, ties and all, give the
// same entries in both, and the file's survive reopening.
TEST_F(LeaderboardFileTest, RanksAsTheDatabaseDoesAcrossReopening) {
  std::mt19937 random(5);
  {
    auto file = Open();
    // No database file exists here, so the memory copy starts empty and serves as the reference
    // without writing 3000 runs to disk.
    LeaderboardDatabase database(folder_ / LeaderboardDatabase::kFileName, [](std::string_view) {},
                                 {.memory_copy = true});
    for (int run = 0; run < 3000; ++run) {
      std::string player = "p";  // appended: GCC 12 warns falsely on "p" + std::to_string
      player += std::to_string(random() % 120);
      // Few distinct scores, so most entries tie with others.
      const auto score = static_cast<std::int64_t>(random() % 40) - 3;
      const std::string board = random() % 4 == 0 ? "other.board" : kBoard;
      file->RecordRun(board, player, score, kWhen);
      database.RecordRun(board, player, score, kWhen);
      if (run % 7 == 0) {
        std::string name = "Name ";
        name += std::to_string(run);
        file->SetPlayerName(player, name);
        database.SetPlayerName(player, name);
      }
    }
    // Opened while the first board is still alive, so it sees only what was written without any
    // help from closing.
    auto reopened = Open();
    for (LeaderboardFile* boards : {file.get(), reopened.get()}) {
      SCOPED_TRACE(boards == file.get() ? "as recorded" : "reopened");
      for (const char* board : {kBoard, "other.board", "no.such.board"}) {
        ASSERT_EQ(boards->EntryCount(board), database.EntryCount(board)) << board;
        EXPECT_EQ(boards->Entries(board, 0, 1000), database.Entries(board, 0, 1000)) << board;
        // A page that starts and ends inside the list, probably amid ties, so ranks must count the
        // entries before the page.
        EXPECT_EQ(boards->Entries(board, 17, 9), database.Entries(board, 17, 9)) << board;
        // Recorded players go up to p119, so p120 and p124 check that both stores answer alike for
        // an unknown player.
        for (int p = 0; p < 125; p += 4) {
          std::string player = "p";
          player += std::to_string(p);
          EXPECT_EQ(boards->Position(board, player), database.Position(board, player)) << player;
          EXPECT_EQ(boards->PlayerEntry(board, player), database.PlayerEntry(board, player))
              << player;
        }
      }
      const std::vector<std::string> ids = {"p3", "nobody", "p0", "p119"};
      EXPECT_EQ(boards->Names(ids), database.Names(ids));
    }
  }
  EXPECT_TRUE(log_.empty()) << log_.front();
}

TEST_F(LeaderboardFileTest, ScoresAndNamesComeBackExactly) {
  const std::int64_t huge = (std::int64_t{1} << 40) + 7;  // far past 32 bits
  // Quotes, backslashes and a piece of JSON must be escaped when written, or the name would break
  // the file or change its structure.
  const std::string tagged = "<color=red>Ann</color> \"Бобров\" \\ {\"boards\":[]}";
  // Each of these three temporaries loads the file, makes one change and goes away, so a later one
  // must keep what the earlier ones stored.
  Open()->SetPlayerName("a", tagged);
  Open()->RecordRun(kBoard, "a", huge, kWhen);
  Open()->RecordRun(kBoard, "b", -1, kWhen);
  auto board = Open();
  EXPECT_EQ(board->Entries(kBoard, 0, 5),
            (std::vector<BoardEntry>{{1, "a", tagged, huge}, {2, "b", "", -1}}));
  EXPECT_FALSE(board->in_memory());
  EXPECT_TRUE(log_.empty()) << log_.front();
}

// Whatever the stored file holds that is not a board, the game starts with empty boards, says so
// once, keeps the damaged file aside and writes a good one.
TEST_F(LeaderboardFileTest, DamagedFilesAreSetAsideAndTheBoardsStartAfresh) {
  // In order: an empty file, JSON cut off in the middle, valid JSON that is not an object, a
  // player name that is a number, and a run without a score. The last three parse, so they are
  // caught only by checking the shape of the data.
  const std::string damaged[] = {
      "",
      "{\"next_run\": 4, \"players\": {}, \"boards\": {\"b\": [{\"player\": \"a\", \"sco",
      "[1, 2, 3]",
      "{\"next_run\": 4, \"players\": {\"a\": 7}, \"boards\": {}}",
      "{\"next_run\": 4, \"players\": {}, \"boards\": {\"b\": [{\"player\": \"a\"}]}}",
  };
  for (std::size_t i = 0; i < std::size(damaged); ++i) {
    SCOPED_TRACE(damaged[i]);
    // Without a clean folder, the second pass would find the name leaderboard.json.damaged taken
    // and the file would be set aside under another one.
    fs::remove_all(folder_);
    log_.clear();
    Plant(damaged[i]);
    auto board = Open();
    EXPECT_EQ(board->EntryCount(kBoard), 0);
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find("is damaged"), std::string::npos) << log_[0];
    EXPECT_NE(log_[0].find("kept as leaderboard.json.damaged and a new one started"),
              std::string::npos)
        << log_[0];
    std::ifstream aside(folder_ / "leaderboard.json.damaged", std::ios::binary);
    // The damaged content has to survive byte for byte, including the empty file.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), damaged[i]);

    board->RecordRun(kBoard, "a", 3, kWhen);
    EXPECT_EQ(Open()->Entries(kBoard, 0, 5), (std::vector<BoardEntry>{{1, "a", "", 3}}));
    // Reopening the new file adds no line, so what the board wrote after the damage reads back as
    // sound.
    EXPECT_EQ(log_.size(), 1u);
  }
  // A second damaged file does not replace the first one set aside.
  Plant("damaged again");
  // The last pass of the loop left its leaderboard.json.damaged in the folder, so this file gets
  // the next free name, ending in .1.
  Open();
  EXPECT_TRUE(fs::exists(folder_ / "leaderboard.json.damaged.1"));
}

TEST_F(LeaderboardFileTest, EveryChangeThatReachesTheFileIsAnnounced) {
  int written = 0;
  auto board = Open();
  board->SetOnWritten([&] { ++written; });
  board->SetPlayerName("a", "Ann");
  board->SetPlayerName("a", "Ann");  // no change
  board->RecordRun(kBoard, "a", 5, kWhen);
  board->RecordRun(kBoard, "a", 4, kWhen);  // not a best
  board->RecordRun(kBoard, "b", 4, kWhen);
  // Ann's name, a's 5 and b's 4 are written; the repeated name and a's lower 4 change nothing and
  // are not announced.
  EXPECT_EQ(written, 3);
}

TEST_F(LeaderboardFileTest, AFileThatCannotBeWrittenKeepsTheSessionInMemory) {
  // A plain file where the folder should be: nothing can be written below it, even as root.
  std::ofstream(folder_.string() + "-blocker") << "in the way";
  const fs::path file = fs::path(folder_.string() + "-blocker") / LeaderboardFile::kFileName;
  auto board = Open(file);
  int written = 0;
  board->SetOnWritten([&] { ++written; });
  // Recording still succeeds when the write fails, since the run is held in memory.
  EXPECT_TRUE(board->RecordRun(kBoard, "a", 3, kWhen));
  EXPECT_TRUE(board->RecordRun(kBoard, "b", 8, kWhen));
  board->SetPlayerName("a", "Ann");
  EXPECT_TRUE(board->in_memory());
  EXPECT_EQ(written, 0);
  EXPECT_EQ(board->Entries(kBoard, 0, 5),
            (std::vector<BoardEntry>{{1, "b", "", 8}, {2, "a", "Ann", 3}}));
  // Two runs and a name could not be stored, yet the trouble is logged once.
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find("cannot write"), std::string::npos) << log_[0];
  EXPECT_NE(log_[0].find("kept in memory"), std::string::npos) << log_[0];
  // The blocker lies beside folder_, not inside it, so the fixture's cleanup would leave it
  // behind.
  fs::remove(folder_.string() + "-blocker");
}

}  // namespace
}  // namespace platform::local
