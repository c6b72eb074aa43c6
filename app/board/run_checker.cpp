/*
 * One worker thread sleeps until it is woken, told to stop or the poll time passes, then drains
 * the store's pending runs in batches. Each run is decoded, replayed and settled before the next,
 * and the drain ends when the store returns none. An exception drops the batch in hand, and the
 * next pass asks the store again.
 */
#include "app/board/run_checker.h"

#include <chrono>

#include "app/run_replay.h"
#include "engine/clients/run_record.h"

namespace starbore::board {
namespace {

constexpr int kBatch = 16;
// Runs posted while the checker was busy are found by this poll too, and a database that went
// away is tried again after it.
constexpr auto kPoll = std::chrono::milliseconds(500);

}  // namespace

RunChecker::RunChecker(BoardStore& store, LogLine log)
    : store_(store), log_(std::move(log)), thread_([this] { Loop(); }) {}

RunChecker::~RunChecker() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void RunChecker::Wake() {
  {
    const std::lock_guard lock(mutex_);
    woken_ = true;
  }
  wake_.notify_one();
}

void RunChecker::Loop() {
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait_for(lock, kPoll, [this] { return woken_ || stopping_; });
      if (stopping_)
        return;
      // Cleared before the store is asked, so a Wake during the drain stays set and the next wait
      // returns at once.
      woken_ = false;
    }
    try {
      for (std::vector<PendingRun> runs = store_.Pending(kBatch); !runs.empty();
           runs = store_.Pending(kBatch)) {
        for (const PendingRun& run : runs) {
          engine::RunRecord record;
          std::string reason;
          const bool accepted =
              engine::DecodeRunRecord(run.record, record, reason) && CheckRun(record, reason);
          store_.Settle(run, accepted, accepted ? std::string() : reason);
          ++checked_;
          if (!accepted)
            log_("run " + std::to_string(run.id) + " refused: " + reason);
          // Looked at after each run, so the destructor's join need not wait for the whole batch.
          const std::lock_guard lock(mutex_);
          if (stopping_)
            return;
        }
      }
    } catch (const std::exception& e) {
      log_(std::string("checking runs paused: ") + e.what());
    }
  }
}

}  // namespace starbore::board
