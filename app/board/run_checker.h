// Checks posted runs one after another on a thread of its own: each is played again with the
// game's own code (app/run_replay.h) and settled as checked, when the replay reaches the posted
// checkpoints and score, or refused with the difference as its reason. The game keeps state in
// statics, so one process replays one run at a time.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "app/board/board_store.h"

namespace starbore::board {

class RunChecker {
 public:
  using LogLine = std::function<void(const std::string&)>;
  RunChecker(BoardStore& store, LogLine log);
  ~RunChecker();
  RunChecker(const RunChecker&) = delete;
  RunChecker& operator=(const RunChecker&) = delete;

  // A run was posted: look now rather than at the next poll.
  void Wake();
  long checked() const { return checked_; }

 private:
  void Loop();

  BoardStore& store_;
  LogLine log_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool woken_ = false;
  bool stopping_ = false;
  std::atomic<long> checked_{0};
  std::thread thread_;
};

}  // namespace starbore::board
