// An in-memory PreferenceFile for store tests. Its state is shared with the test, which keeps a
// handle after the store takes the file: it records every save and the thread it ran on, and can
// be told to fail saves or to hold them until released.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/preference_file.h"

namespace engine {

class MemoryPreferenceFile final : public PreferenceFile {
 public:
  struct State {
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<std::string> current;
    std::optional<std::string> last_good;
    std::vector<std::string> saves;
    std::vector<std::thread::id> save_threads;
    std::string fail_saves_with;  // saves fail with this reason while it is set
    bool hold_saves = false;
    int saves_started = 0;

    void Release() {
      {
        std::lock_guard lock(mutex);
        hold_saves = false;
      }
      changed.notify_all();
    }
    void WaitForSavesStarted(int count) {
      std::unique_lock lock(mutex);
      changed.wait(lock, [&] { return saves_started >= count; });
    }
    // Waits for `count` successful saves; false if they do not come within ten seconds, so that
    // a missing save fails the test instead of hanging it.
    bool WaitForSaves(std::size_t count) {
      std::unique_lock lock(mutex);
      return changed.wait_for(lock, std::chrono::seconds(10),
                              [&] { return saves.size() >= count; });
    }
    std::vector<std::string> Saves() {
      std::lock_guard lock(mutex);
      return saves;
    }
  };

  explicit MemoryPreferenceFile(std::shared_ptr<State> state) : state_(std::move(state)) {}

  std::string_view Name() const override { return "memory.txt"; }

  ReadResult Read(Copy copy, std::size_t max_bytes) const override {
    std::lock_guard lock(state_->mutex);
    const std::optional<std::string>& stored =
        copy == Copy::kCurrent ? state_->current : state_->last_good;
    ReadResult result;
    if (!stored)
      return result;
    if (stored->size() > max_bytes) {
      result.status = ReadStatus::kFailed;
      result.error = "too large";
      return result;
    }
    result.status = ReadStatus::kOk;
    result.text = *stored;
    return result;
  }

  SetAsideResult SetAside(Copy copy) override {
    std::lock_guard lock(state_->mutex);
    (copy == Copy::kCurrent ? state_->current : state_->last_good).reset();
    return {"memory.txt.damaged", ""};
  }

  SaveResult Save(std::string_view text) override {
    std::unique_lock lock(state_->mutex);
    ++state_->saves_started;
    state_->changed.notify_all();
    state_->changed.wait(lock, [&] { return !state_->hold_saves; });
    state_->save_threads.push_back(std::this_thread::get_id());
    if (!state_->fail_saves_with.empty())
      return {state_->fail_saves_with, {}};
    state_->saves.emplace_back(text);
    if (state_->current)
      state_->last_good = state_->current;
    state_->current = std::string(text);
    state_->changed.notify_all();
    return {};
  }

 private:
  std::shared_ptr<State> state_;
};

}  // namespace engine
