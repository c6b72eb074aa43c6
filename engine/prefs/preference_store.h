// The player's preferences: ints, floats and strings by key, used from the game thread and kept on
// disk by the store itself. A change is committed at the end of its frame and lands within half a
// second; the stored text is replaced atomically and checksummed, so a crash at any moment leaves
// something that loads, and a damaged copy is set aside rather than trusted or overwritten.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/prefs/preference_file.h"
#include "engine/prefs/preference_value.h"
#include "engine/prefs/preference_writer.h"

namespace engine {

// What the last Load found, for telling the player when their progress is not what they left.
enum class PreferenceLoadOutcome {
  kAsSaved,        // the current copy, or a fresh start with no file at all
  kFromLastGood,   // the current copy was missing or damaged; the last good copy was used
  kStartedAfresh,  // neither copy could be used: defaults
};

enum class PreferenceWriteMode {
  kBackgroundThread,  // the desktop: a writer thread saves, frames never wait for the disk
  kSynchronous,       // builds without threads (the browser): EndFrame saves before returning
};

class PreferenceStore {
 public:
  using LogFunction = std::function<void(std::string_view line)>;
  using WriteObserver = std::function<void(std::string_view key, const PreferenceValue& value)>;

  // Loads what `file` holds, as Load does. `log` receives one plain line per problem: damage
  // found while loading, a run of failed saves, a refused write.
  PreferenceStore(std::unique_ptr<PreferenceFile> file, LogFunction log,
                  PreferenceWriteMode mode = PreferenceWriteMode::kBackgroundThread);
  // Saves what has not been saved yet, then stops the writer.
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // Replaces the entries with the stored ones; changes not yet committed are dropped. A missing
  // file is a fresh start and says nothing. A damaged one is set aside and the last good copy is
  // used instead (or nothing, if that is missing or damaged too), with one log line saying so.
  void Load();
  PreferenceLoadOutcome load_outcome() const { return load_outcome_; }

  // An absent key, or one holding another type, reads as 0, 0.0f or "". Lookups allocate nothing.
  int GetInt(std::string_view key) const;
  float GetFloat(std::string_view key) const;
  std::string GetString(std::string_view key) const;

  // A set may change a key's type. Setting an existing int or float key allocates nothing; setting
  // a key to the value it holds commits nothing. Keys over kMaxPreferenceKeyBytes, strings over
  // kMaxPreferenceStringBytes and new keys past kMaxPreferenceEntries are refused with a log line
  // (false).
  bool SetInt(std::string_view key, int value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);

  // Called after every stored set, on the setting thread, with the value as now held.
  void SetWriteObserver(WriteObserver observer) { observer_ = std::move(observer); }

  // Every entry, in key order, for tests and debug views.
  const PreferenceMap& Entries() const { return entries_; }

  // Call once at the end of every frame: commits the frame's changes, if any, for saving. The
  // frame pays for turning the entries into text; the disk work happens on the writer thread.
  void EndFrame();

  // Saves everything set so far, including changes not yet committed, and returns once it is
  // durable (on pause and quit). False when the save failed; it is logged and retried later. A
  // save that could not keep the last good copy is still a save.
  bool Flush();

  // Why saving fails, while it does: set when a failure is logged, cleared when a save lands
  // (for the background writer, as a Flush finds it).
  const std::string& save_error() const { return save_error_; }

 private:
  template <typename Value>
  bool Set(std::string_view key, const Value& value);
  bool Admits(std::string_view key) const;
  void Commit();
  void SaveSnapshotNow();
  void ReportWriterFailure();
  void LogSaveFailure(std::string_view error);
  void LogBackupFailure(std::string_view error) const;
  void Log(std::string_view line) const;

  std::unique_ptr<PreferenceFile> file_;
  LogFunction log_;
  WriteObserver observer_;
  PreferenceMap entries_;
  PreferenceLoadOutcome load_outcome_ = PreferenceLoadOutcome::kAsSaved;
  std::string snapshot_;
  std::string save_error_;
  bool dirty_ = false;
  PreferenceWriter::Generation committed_ = 0;
  // Synchronous mode: the last save failed and is tried again at retry_at_; the last save landed
  // without keeping the last good copy.
  bool unsaved_ = false;
  bool backup_failing_ = false;
  std::chrono::steady_clock::time_point retry_at_;
  std::unique_ptr<PreferenceWriter> writer_;  // null in synchronous mode
};

}  // namespace engine
