// The queue of runs on their way to the shared board: what it holds survives a restart in the
// order it came, a full queue gives up its lowest score, and a damaged file is set aside.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/local/run_queue.h"

namespace platform::local {
namespace {

namespace fs = std::filesystem;

engine::RunRecord RunScoring(std::int64_t score) {
  engine::RunRecord run;
  run.start.random_state = static_cast<std::uint64_t>(score) + 1;
  run.frames.assign(static_cast<std::size_t>(score) + 2, {1.0 / 60, 0.5f});
  for (std::uint32_t frame = 1; frame <= score; ++frame)
    run.checkpoint_frames.push_back(frame);
  run.score = score;
  return run;
}

class RunQueueTest : public ::testing::Test {
 protected:
  RunQueueTest() { fs::remove_all(folder_); }
  ~RunQueueTest() override { fs::remove_all(folder_); }

  RunQueue Open(std::size_t capacity = 3) {
    return RunQueue(folder_, capacity, [this](std::string_view line) { log_.emplace_back(line); });
  }
  // Scores in the order the queue gives them back, emptying it.
  std::vector<std::int64_t> Drain(RunQueue& queue) {
    std::vector<std::int64_t> scores;
    while (std::optional<QueuedRun> run = queue.Oldest()) {
      engine::RunRecord decoded;
      std::string error;
      EXPECT_TRUE(engine::DecodeRunRecord(run->record, decoded, error)) << error;
      EXPECT_EQ(decoded, RunScoring(run->score));
      EXPECT_EQ(run->board, "starbore.checkpoints");
      scores.push_back(run->score);
      queue.Remove(run->id);
    }
    return scores;
  }

  fs::path folder_ =
      fs::temp_directory_path() / ("starbore_run_queue_" + std::to_string(::getpid()));
  std::vector<std::string> log_;
};

TEST_F(RunQueueTest, RunsOutlastARestartInTheirOrderAndAFullQueueDropsItsLowestScore) {
  {
    RunQueue queue = Open();
    for (const std::int64_t score : {5, 1, 7})
      EXPECT_TRUE(queue.Add("starbore.checkpoints", RunScoring(score)));
    // Full: 3 pushes out the 1; a 0 is lower than all and is not queued.
    EXPECT_TRUE(queue.Add("starbore.checkpoints", RunScoring(3)));
    EXPECT_FALSE(queue.Add("starbore.checkpoints", RunScoring(0)));
    EXPECT_EQ(queue.size(), 3u);
    EXPECT_EQ(log_.size(), 2u);
  }
  RunQueue reopened = Open();
  EXPECT_EQ(Drain(reopened), (std::vector<std::int64_t>{5, 7, 3}));
  EXPECT_TRUE(fs::is_empty(folder_));
  // Numbering goes on after the runs already sent.
  EXPECT_TRUE(reopened.Add("starbore.checkpoints", RunScoring(9)));
  RunQueue again = Open();
  EXPECT_EQ(Drain(again), std::vector<std::int64_t>{9});
}

TEST_F(RunQueueTest, ADamagedFileIsSetAsideAndAnUnfinishedOneForgotten) {
  {
    RunQueue queue = Open();
    EXPECT_TRUE(queue.Add("starbore.checkpoints", RunScoring(4)));
    EXPECT_TRUE(queue.Add("starbore.checkpoints", RunScoring(6)));
  }
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder_))
    files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  ASSERT_EQ(files.size(), 2u);
  // The first run's record loses its last bytes; a write that never finished lies beside it.
  fs::resize_file(files[0], fs::file_size(files[0]) - 2);
  std::ofstream(folder_ / "0000000000000009.run.partial") << "starbore.checkpoints\nSBRN";
  RunQueue reopened = Open();
  EXPECT_EQ(Drain(reopened), std::vector<std::int64_t>{6});
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find(files[0].filename().string()), std::string::npos) << log_[0];
  EXPECT_TRUE(fs::exists(fs::path(files[0]).concat(".damaged")));
  EXPECT_FALSE(fs::exists(folder_ / "0000000000000009.run.partial"));
}

}  // namespace
}  // namespace platform::local
