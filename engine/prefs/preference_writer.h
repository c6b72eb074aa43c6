// Saves committed preference snapshots on a thread of its own, so that a frame never waits for the
// disk. Commits that arrive while a save is in flight replace any snapshot still waiting, so the
// next save always writes the newest one. A failed save is tried again after a pause, or as soon
// as a newer snapshot arrives.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "engine/prefs/preference_file.h"

namespace engine {

inline constexpr std::chrono::milliseconds kPreferenceSaveRetryPause{1000};

class PreferenceWriter {
 public:
  // Numbers commits from 1 up; 0 stands for "nothing committed yet".
  using Generation = std::uint64_t;

  explicit PreferenceWriter(PreferenceFile& file);
  // Saves the snapshot still waiting, if any, then joins the thread.
  ~PreferenceWriter();
  PreferenceWriter(const PreferenceWriter&) = delete;
  PreferenceWriter& operator=(const PreferenceWriter&) = delete;

  // Takes `snapshot` and leaves a spare buffer in its place, so that steady commits reuse the same
  // few buffers instead of allocating.
  Generation Commit(std::string& snapshot);

  // Blocks until `generation`, or a newer one, has been tried; true when that save landed.
  bool WaitFor(Generation generation);

  // Blocks until nothing is being saved or waiting, and drops a failed snapshot's retry: for
  // reading the stored copies while nothing writes them.
  void Settle();

  // Why saving began to fail, reported once for each run of failures; empty otherwise. Cheap
  // enough to ask every frame.
  std::string TakeFailure();
  // Why saves that landed began to leave the last good copy behind, once for each such run.
  std::string TakeBackupFailure();

 private:
  // A run of failures of one kind, reported when it begins: the saving thread records, the game
  // thread takes. `text` is guarded by the writer's mutex.
  struct FailureRun {
    bool failing = false;
    std::string text;
    std::atomic<bool> unreported{false};

    void Record(std::string& error);
    std::string Take(std::mutex& mutex);
  };

  void Run();

  PreferenceFile& file_;
  std::mutex mutex_;
  std::condition_variable wake_writer_;
  std::condition_variable save_tried_;
  // Guarded by mutex_.
  std::string waiting_;
  bool has_waiting_ = false;
  bool saving_ = false;
  bool retrying_ = false;
  bool stopping_ = false;
  Generation committed_ = 0;
  Generation tried_ = 0;
  Generation durable_ = 0;
  FailureRun failure_;
  FailureRun backup_failure_;
  std::chrono::steady_clock::time_point retry_at_;
  // Owned by the writer thread.
  std::string saving_text_;
  Generation saving_generation_ = 0;

  std::thread thread_;
};

}  // namespace engine
