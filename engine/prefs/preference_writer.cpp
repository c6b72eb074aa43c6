/*
 * Runs one thread that saves the newest committed text and retries failures, sharing its state
 * with the callers under mutex_. Commit swaps text into waiting_ and wakes Run, which swaps it
 * into saving_text_, saves it unlocked, then publishes the outcome through tried_ and durable_ for
 * WaitFor.
 */
#include "engine/prefs/preference_writer.h"

#include <utility>

namespace engine {

// The thread may enter Run at once, so thread_ has to stay the last member declared, after
// everything Run uses.
PreferenceWriter::PreferenceWriter(PreferenceFile& file)
    : file_(file), thread_([this] { Run(); }) {}

PreferenceWriter::~PreferenceWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_writer_.notify_one();
  thread_.join();
}

PreferenceWriter::Generation PreferenceWriter::Commit(std::string& snapshot) {
  Generation generation = 0;
  {
    std::lock_guard lock(mutex_);
    std::swap(snapshot, waiting_);
    has_waiting_ = true;
    generation = ++committed_;
  }
  wake_writer_.notify_one();
  return generation;
}

bool PreferenceWriter::WaitFor(Generation generation) {
  std::unique_lock lock(mutex_);
  // Waits for an attempt, not a success, so a failing disk can't block the caller forever.
  save_tried_.wait(lock, [&] { return tried_ >= generation; });
  return durable_ >= generation;
}

void PreferenceWriter::Settle() {
  std::unique_lock lock(mutex_);
  save_tried_.wait(lock, [&] { return !has_waiting_ && !saving_; });
  retrying_ = false;
}

std::string PreferenceWriter::TakeFailure() {
  // The atomic flag spares the usual no-failure call from taking the lock.
  if (!failure_unreported_.load(std::memory_order_acquire))
    return {};
  std::lock_guard lock(mutex_);
  failure_unreported_.store(false, std::memory_order_relaxed);
  return std::move(failure_);
}

void PreferenceWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (has_waiting_) {
      // The buffer just saved goes back as the spare that the next Commit hands out.
      std::swap(waiting_, saving_text_);
      saving_generation_ = committed_;
      // A waiting snapshot is taken even during a retry pause or while stopping.
      has_waiting_ = false;
    } else if (!(retrying_ && !stopping_ && std::chrono::steady_clock::now() >= retry_at_)) {
      if (stopping_)
        return;
      if (retrying_) {
        wake_writer_.wait_until(lock, retry_at_);
      } else {
        wake_writer_.wait(lock);
      }
      continue;
    }
    saving_ = true;
    // Unlocked so that Commit never waits for the disk.
    lock.unlock();
    std::string error = file_.Save(saving_text_);
    lock.lock();
    saving_ = false;
    tried_ = saving_generation_;
    retrying_ = !error.empty();
    if (!retrying_) {
      durable_ = saving_generation_;
      failing_ = false;
    } else {
      retry_at_ = std::chrono::steady_clock::now() + kPreferenceSaveRetryPause;
      if (!failing_) {
        failing_ = true;
        failure_ = std::move(error);
        failure_unreported_.store(true, std::memory_order_release);
      }
    }
    save_tried_.notify_all();
  }
}

}  // namespace engine
