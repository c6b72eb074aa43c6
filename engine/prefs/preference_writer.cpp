/*
 * Runs a thread that saves the newest committed snapshot, and numbers the commits so that callers
 * can wait for one. Text moves by swapping between the caller's string, waiting_ and saving_text_.
 * mutex_ guards the shared state but is released during the save itself; tried_ and durable_ then
 * record the newest generation attempted and the newest that landed.
 */
#include "engine/prefs/preference_writer.h"

#include <utility>

namespace engine {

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
  save_tried_.wait(lock, [&] { return tried_ >= generation; });
  return durable_ >= generation;
}

void PreferenceWriter::Settle() {
  std::unique_lock lock(mutex_);
  save_tried_.wait(lock, [&] { return !has_waiting_ && !saving_; });
  // Left set, the retry could start writing while the caller reads the stored copies.
  retrying_ = false;
}

void PreferenceWriter::FailureRun::Record(std::string& error) {
  if (error.empty()) {
    failing = false;
    return;
  }
  if (failing)
    return;
  failing = true;
  text = std::move(error);
  unreported.store(true, std::memory_order_release);
}

std::string PreferenceWriter::FailureRun::Take(std::mutex& mutex) {
  // The atomic flag spares the lock on the usual frame with nothing to report.
  if (!unreported.load(std::memory_order_acquire))
    return {};
  std::lock_guard lock(mutex);
  unreported.store(false, std::memory_order_relaxed);
  return std::move(text);
}

std::string PreferenceWriter::TakeFailure() {
  return failure_.Take(mutex_);
}

std::string PreferenceWriter::TakeBackupFailure() {
  return backup_failure_.Take(mutex_);
}

void PreferenceWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (has_waiting_) {
      // The buffer just saved goes back as the spare that the next Commit hands out.
      std::swap(waiting_, saving_text_);
      // Commit changes waiting_ and committed_ under one lock, so this number matches the text
      // just taken, even when several commits were merged.
      saving_generation_ = committed_;
      has_waiting_ = false;
    } else if (!(retrying_ && !stopping_ && std::chrono::steady_clock::now() >= retry_at_)) {
      // Reached only with nothing waiting, so stopping still saves a waiting snapshot but gives up
      // a pending retry.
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
    lock.unlock();
    PreferenceFile::SaveResult saved = file_.Save(saving_text_);
    lock.lock();
    saving_ = false;
    tried_ = saving_generation_;
    retrying_ = !saved.error.empty();
    if (!retrying_) {
      durable_ = saving_generation_;
      backup_failure_.Record(saved.backup_error);
    } else {
      retry_at_ = std::chrono::steady_clock::now() + kPreferenceSaveRetryPause;
    }
    failure_.Record(saved.error);
    save_tried_.notify_all();
  }
}

}  // namespace engine
