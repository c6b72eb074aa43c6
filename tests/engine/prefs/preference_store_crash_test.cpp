// Kills a process that is busy saving preferences, at random moments, and checks what it leaves.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/atomic_text_file.h"
#include "engine/prefs/preference_store.h"
#include "tests/engine/prefs/crash_frame.h"
#include "tests/engine/prefs/temp_folder.h"

// Starts a child process on a preferences folder, kills it with SIGKILL after a random delay, then
// opens the same folder here and compares what is on disk with what the child reported through a
// pipe. RunAndKill does one such round and parses the output into a ChildRun. The test repeats it
// on one folder, so a run starts from whatever the previous kill left, and on_disk carries the
// counter across. The child must be reaped before the store is opened, or two processes could be
// using the folder at once.
extern char** environ;

namespace engine {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;
using std::chrono::steady_clock;
namespace frame = crash_frame;

struct Commit {
  int counter;
  steady_clock::time_point at;
};

struct ChildRun {
  int started_from = -1;  // -1: killed before it loaded
  std::vector<Commit> commits;
  std::vector<std::string> log;
  steady_clock::time_point killed_at;
};

// Starts the child on `folder`, kills it after `delay` and collects what it reported.
ChildRun RunAndKill(const std::filesystem::path& folder, milliseconds delay) {
  ChildRun run;
  int pipe_ends[2];
  // This function returns a value, so the fatal ASSERT macros cannot be used in it. A failed setup
  // is recorded and an empty run returned, with started_from still -1.
  if (::pipe(pipe_ends) != 0) {
    ADD_FAILURE() << "pipe failed";
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions run in this order in the child: the write end becomes its stdout first, and only
  // then are both original descriptors closed.
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
  posix_spawn_file_actions_addclose(&actions, pipe_ends[1]);
  std::string program = PREFS_CRASH_CHILD;
  std::string folder_argument = folder.string();
  char* argv[] = {program.data(), folder_argument.data(), nullptr};
  const steady_clock::time_point started = steady_clock::now();
  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_ends[1]);
  if (spawned != 0) {
    ::close(pipe_ends[0]);
    ADD_FAILURE() << "cannot start " << program;
    return run;
  }

  std::this_thread::sleep_until(started + delay);
  // Taken just before the signal. A commit reported in the gap between the two gets a negative
  // lag, which leaves worst_lag, starting at zero, unchanged.
  run.killed_at = steady_clock::now();
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the child ended by itself, status " << status;

  // The pipe holds everything the child wrote before it died.
  std::string output;
  char buffer[65536];
  // The loop ends when read returns 0, which needs every write end closed. The parent closed its
  // own after the spawn and the child's went with the process; a copy still open here would block
  // the read forever.
  for (ssize_t got; (got = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;) {
    output.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipe_ends[0]);

  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string kind;
    fields >> kind;
    if (kind == "start") {
      fields >> run.started_from;
    } else if (kind == "commit") {
      Commit commit{};
      long long ns = 0;
      fields >> commit.counter >> ns;
      // The child's nanoseconds count from its steady_clock epoch, so comparing them with
      // killed_at relies on both processes sharing one clock.
      commit.at = steady_clock::time_point(nanoseconds(ns));
      run.commits.push_back(commit);
    } else {
      // Any line that is neither a start nor a commit counts as a log message, and the test
      // expects none.
      run.log.push_back(line);
    }
  }
  return run;
}

TEST(PreferenceStoreCrash, EveryKillLeavesARecentWholeFrame) {
  constexpr int kShortRuns = 200;  // killed 20-300 ms after starting
  constexpr int kLongRuns = 8;     // killed 600-900 ms in, past the half-second save deadline
  constexpr auto kSaveDeadline = milliseconds(500);
  TempFolder folder;
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> short_delay(20, 300);
  std::uniform_int_distribution<int> long_delay(600, 900);

  int on_disk = 0;
  nanoseconds worst_lag{0};
  int runs_with_unsaved_commits = 0;
  int total_commits = 0;
  for (int run = 0; run < kShortRuns + kLongRuns; ++run) {
    const bool long_run = run % 26 == 25;
    const milliseconds delay(long_run ? long_delay(random) : short_delay(random));
    const ChildRun child = RunAndKill(folder.path(), delay);
    SCOPED_TRACE("run " + std::to_string(run) + ", killed after " + std::to_string(delay.count()) +
                 " ms");
    EXPECT_THAT(child.log, testing::IsEmpty());
    if (child.started_from >= 0) {
      EXPECT_EQ(child.started_from, on_disk);
    }
    total_commits += static_cast<int>(child.commits.size());

    std::vector<std::string> log;
    PreferenceStore store(std::make_unique<AtomicTextFile>(folder / "preferences.txt"),
                          [&](std::string_view line) { log.emplace_back(line); });
    ASSERT_THAT(log, testing::IsEmpty());
    const int counter = store.GetInt(frame::kCounterKey);
    if (counter > 0) {
      ASSERT_EQ(store.Entries().size(), static_cast<std::size_t>(frame::kKeyCount));
      ASSERT_EQ(store.GetFloat(frame::kHalfKey), frame::Half(counter));
      ASSERT_EQ(store.GetString(frame::kLabelKey), frame::Label(counter));
      ASSERT_EQ(store.GetString(frame::kLongKey), frame::Long(counter));
    }
    ASSERT_GE(counter, on_disk);
    // At most the frame that ended but had no time to report.
    const int last_reported = child.commits.empty() ? on_disk : child.commits.back().counter;
    ASSERT_LE(counter, last_reported + 1);
    for (const Commit& commit : child.commits) {
      if (commit.counter <= counter)
        continue;
      // The oldest commit missing from the disk says how far the disk lagged behind the game: a
      // figure, since on a loaded machine the saving thread waits for a core like any other.
      const auto lag = child.killed_at - commit.at;
      worst_lag = std::max(worst_lag, std::chrono::duration_cast<nanoseconds>(lag));
      ++runs_with_unsaved_commits;
      break;
    }
    // A run that went on committing well past the save deadline left some of it on disk.
    if (long_run && !child.commits.empty() &&
        child.killed_at - child.commits.front().at > kSaveDeadline) {
      EXPECT_GT(counter, on_disk) << "nothing this run committed reached the disk";
    }
    on_disk = counter;
  }

  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    EXPECT_EQ(entry.path().string().find(".damaged"), std::string::npos) << entry.path();
  }
  std::printf(
      "%d kills, %d frames committed, %d on disk at the end; %d kills came with commits "
      "not yet on disk, the oldest of them %.2f ms old at worst\n",
      kShortRuns + kLongRuns, total_commits, on_disk, runs_with_unsaved_commits,
      std::chrono::duration<double, std::milli>(worst_lag).count());
}

}  // namespace
}  // namespace engine
