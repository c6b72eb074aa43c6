// What the desktop's leaderboard costs the game thread with 100,000 runs stored: recording a
// finished run (one transaction in the write-ahead log) and reading what the leaderboard screen
// shows (the three best and the player's own place and score). The argument is how many players
// those runs are spread over: a few people sharing a computer, or a board as big as it gets.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "platform/local/leaderboard_database.h"

namespace platform::local {
namespace {

constexpr int kStoredRuns = 100000;
constexpr const char* kBoard = "starbore.checkpoints";
constexpr const char* kMe = "local:me";
constexpr const char* kWhen = "2025-03-10T12:00:00";

class BenchBoard {
 public:
  explicit BenchBoard(int players) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "starbore-board-bench-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data()) != nullptr ? pattern : "starbore-board-bench";
    database_.emplace(folder_ / LeaderboardDatabase::kFileName, [](std::string_view) {});
    std::mt19937 random(5);
    for (int run = 0; run < kStoredRuns; ++run) {
      std::string player = "p";
      player += std::to_string(run % players);
      database_->RecordRun(kBoard, player, random() % 400, kWhen);
    }
    // Mid-table, so the own place is a real count.
    database_->RecordRun(kBoard, kMe, 200, kWhen);
  }
  ~BenchBoard() {
    database_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  LeaderboardDatabase& database() { return *database_; }

 private:
  std::filesystem::path folder_;
  std::optional<LeaderboardDatabase> database_;
};

// One board per player count, filled once: Google Benchmark calls a benchmark several times.
BenchBoard& Board(benchmark::State& state) {
  static std::map<std::int64_t, std::unique_ptr<BenchBoard>> boards;
  std::unique_ptr<BenchBoard>& board = boards[state.range(0)];
  if (!board)
    board = std::make_unique<BenchBoard>(static_cast<int>(state.range(0)));
  return *board;
}

void BM_RecordRun(benchmark::State& state) {
  BenchBoard& board = Board(state);
  std::int64_t score = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(board.database().RecordRun(kBoard, kMe, score++ % 150, kWhen));
}

void BM_ReadBestThreeAndOwnPlace(benchmark::State& state) {
  BenchBoard& board = Board(state);
  for (auto _ : state) {
    auto best = board.database().Entries(kBoard, 0, 3);
    auto own = board.database().PlayerEntry(kBoard, kMe);
    benchmark::DoNotOptimize(best);
    benchmark::DoNotOptimize(own);
  }
}

BENCHMARK(BM_RecordRun)->Arg(4)->Arg(1000)->Arg(kStoredRuns)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadBestThreeAndOwnPlace)
    ->Arg(4)
    ->Arg(1000)
    ->Arg(kStoredRuns)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace platform::local
