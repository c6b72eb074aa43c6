/*
 * Keeps typed values in a sorted map and turns the whole map into one text snapshot for each
 * commit. Set compares before it writes and marks the map dirty; EndFrame, Flush or a recovering
 * Load then calls Commit, which hands the snapshot to the background writer or, without one, saves
 * it on the calling thread. Load tries the current copy first and falls back to the last good one.
 * dirty_ means the map is ahead of the snapshot, unsaved_ that a synchronous save of the snapshot
 * failed.
 */
#include "engine/prefs/preference_store.h"

#include <bit>
#include <utility>

#include "engine/prefs/preference_format.h"

namespace engine {
namespace {

// SetInt and GetInt convert between int and the stored std::int32_t; equal sizes mean no value is
// lost either way.
static_assert(sizeof(int) == sizeof(std::int32_t), "preference ints are 32-bit");

// Another stored type counts as a difference, so setting 1 over 1.0f turns the entry into an int.
bool Holds(const PreferenceValue& stored, std::int32_t value) {
  const auto* held = std::get_if<std::int32_t>(&stored);
  return held != nullptr && *held == value;
}

// Compares bits, so that setting -0.0f over 0.0f is a change and NaN over the same NaN is not.
bool Holds(const PreferenceValue& stored, float value) {
  const auto* held = std::get_if<float>(&stored);
  return held != nullptr &&
         std::bit_cast<std::uint32_t>(*held) == std::bit_cast<std::uint32_t>(value);
}

bool Holds(const PreferenceValue& stored, std::string_view value) {
  const auto* held = std::get_if<std::string>(&stored);
  return held != nullptr && *held == value;
}

void Assign(PreferenceValue& stored, std::int32_t value) {
  stored.emplace<std::int32_t>(value);
}

void Assign(PreferenceValue& stored, float value) {
  stored.emplace<float>(value);
}

void Assign(PreferenceValue& stored, std::string_view value) {
  if (auto* held = std::get_if<std::string>(&stored)) {
    held->assign(value);
  } else {
    stored.emplace<std::string>(value);
  }
}

// Null stands for an absent key and for a value of another type alike, so the getters need one
// test for their default. The pointer leads into the map and holds only until that entry changes.
template <typename Value>
const Value* Find(const PreferenceMap& entries, std::string_view key) {
  const auto found = entries.find(key);
  return found == entries.end() ? nullptr : std::get_if<Value>(&found->second);
}

// One stored copy as the loader sees it.
struct CopyState {
  enum class Kind { kSound, kMissing, kDamaged, kUnreachable };
  Kind kind = Kind::kMissing;
  PreferenceMap entries;
  std::string problem;
};

// Sorts a read into the kinds Load acts on. A failed read and a text that does not parse both
// count as damaged, which gets the copy set aside; an unreachable one is left where it is.
CopyState Examine(const PreferenceFile& file, PreferenceFile::Copy copy) {
  CopyState state;
  PreferenceFile::ReadResult read = file.Read(copy, kMaxPreferenceTextBytes);
  switch (read.status) {
    case PreferenceFile::ReadStatus::kMissing:
      return state;
    case PreferenceFile::ReadStatus::kUnreachable:
      state.kind = CopyState::Kind::kUnreachable;
      state.problem = std::move(read.error);
      return state;
    case PreferenceFile::ReadStatus::kFailed:
      state.kind = CopyState::Kind::kDamaged;
      state.problem = std::move(read.error);
      return state;
    case PreferenceFile::ReadStatus::kOk:
      break;
  }
  ParsedPreferences parsed = ParsePreferences(read.text);
  if (!parsed.error.empty()) {
    state.kind = CopyState::Kind::kDamaged;
    state.problem = std::move(parsed.error);
    return state;
  }
  state.kind = CopyState::Kind::kSound;
  state.entries = std::move(parsed.entries);
  return state;
}

// Moves a damaged copy aside and says where it went, for the log line.
std::string SetAside(PreferenceFile& file, PreferenceFile::Copy copy) {
  const PreferenceFile::SetAsideResult result = file.SetAside(copy);
  if (!result.error.empty())
    return ", could not set it aside (" + result.error + ")";
  return ", kept as " + result.kept_as;
}

}  // namespace

PreferenceStore::PreferenceStore(std::unique_ptr<PreferenceFile> file, LogFunction log,
                                 PreferenceWriteMode mode)
    : file_(std::move(file)), log_(std::move(log)) {
  if (mode == PreferenceWriteMode::kBackgroundThread) {
    // Made before Load, because a recovery inside Load commits, and Commit picks its path by
    // whether writer_ is set.
    writer_ = std::make_unique<PreferenceWriter>(*file_);
  }
  Load();
}

PreferenceStore::~PreferenceStore() {
  Flush();
  // The writer saves through a reference to *file_, so its thread is joined here, while file_
  // still exists.
  writer_.reset();
}

void PreferenceStore::Load() {
  // Waits out any save in flight or waiting, so that neither copy is being written while it is
  // read below.
  if (writer_ != nullptr)
    writer_->Settle();
  entries_.clear();
  dirty_ = false;
  unsaved_ = false;
  load_outcome_ = PreferenceLoadOutcome::kAsSaved;

  CopyState current = Examine(*file_, PreferenceFile::Copy::kCurrent);
  if (current.kind == CopyState::Kind::kSound) {
    entries_ = std::move(current.entries);
    return;
  }
  CopyState last_good = Examine(*file_, PreferenceFile::Copy::kLastGood);
  if (current.kind == CopyState::Kind::kMissing && last_good.kind == CopyState::Kind::kMissing) {
    return;
  }

  std::string line = "Preferences: ";
  line.append(file_->Name());
  switch (current.kind) {
    case CopyState::Kind::kMissing:
      line.append(" is missing");
      break;
    case CopyState::Kind::kUnreachable:
      line.append(" cannot be read (" + current.problem + ")");
      break;
    // Only kDamaged gets here, as a sound current copy has already returned.
    default:
      line.append(" is damaged (" + current.problem + ")");
      line.append(SetAside(*file_, PreferenceFile::Copy::kCurrent));
      break;
  }
  switch (last_good.kind) {
    case CopyState::Kind::kSound:
      line.append("; using the last good copy");
      entries_ = std::move(last_good.entries);
      load_outcome_ = PreferenceLoadOutcome::kFromLastGood;
      break;
    case CopyState::Kind::kMissing:
      line.append("; there is no last good copy, starting from defaults");
      load_outcome_ = PreferenceLoadOutcome::kStartedAfresh;
      break;
    case CopyState::Kind::kUnreachable:
      line.append("; the last good copy cannot be read either (" + last_good.problem +
                  "); starting from defaults");
      load_outcome_ = PreferenceLoadOutcome::kStartedAfresh;
      break;
    case CopyState::Kind::kDamaged:
      line.append("; the last good copy is damaged too (" + last_good.problem + ")");
      line.append(SetAside(*file_, PreferenceFile::Copy::kLastGood));
      line.append("; starting from defaults");
      load_outcome_ = PreferenceLoadOutcome::kStartedAfresh;
      break;
  }
  Log(line);
  // Writes the recovered entries back as the current copy, so the next start finds them there.
  if (!entries_.empty())
    Commit();
}

int PreferenceStore::GetInt(std::string_view key) const {
  const auto* value = Find<std::int32_t>(entries_, key);
  return value != nullptr ? *value : 0;
}

float PreferenceStore::GetFloat(std::string_view key) const {
  const auto* value = Find<float>(entries_, key);
  return value != nullptr ? *value : 0.0f;
}

std::string PreferenceStore::GetString(std::string_view key) const {
  const auto* value = Find<std::string>(entries_, key);
  return value != nullptr ? *value : std::string();
}

bool PreferenceStore::SetInt(std::string_view key, int value) {
  return Set(key, static_cast<std::int32_t>(value));
}

bool PreferenceStore::SetFloat(std::string_view key, float value) {
  return Set(key, value);
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
  // Checked before Set, so an oversized string neither replaces the old value nor reaches the
  // observer. The logged key is cut to 64 bytes because its own length is still unchecked.
  if (value.size() > kMaxPreferenceStringBytes) {
    Log("Preferences: refused to store " + std::string(key.substr(0, 64)) + ": a string of " +
        std::to_string(value.size()) + " bytes, over the limit of " +
        std::to_string(kMaxPreferenceStringBytes));
    return false;
  }
  return Set(key, value);
}

// Set asks this only for keys not yet in the map, so a full store still accepts new values for the
// keys it has.
bool PreferenceStore::Admits(std::string_view key) const {
  if (key.size() > kMaxPreferenceKeyBytes) {
    Log("Preferences: refused a key of " + std::to_string(key.size()) +
        " bytes, over the limit of " + std::to_string(kMaxPreferenceKeyBytes));
    return false;
  }
  if (entries_.size() >= kMaxPreferenceEntries) {
    Log("Preferences: refused to add " + std::string(key) + ": the store already holds " +
        std::to_string(kMaxPreferenceEntries) + " keys");
    return false;
  }
  return true;
}

template <typename Value>
bool PreferenceStore::Set(std::string_view key, const Value& value) {
  // One search serves both cases: lower_bound finds the key or the place to insert it. With "a"
  // and "c" stored, setting "b" stops at "c", and the hint puts "b" just before it without
  // searching again.
  auto entry = entries_.lower_bound(key);
  if (entry == entries_.end() || entry->first != key) {
    if (!Admits(key))
      return false;
    entry = entries_.emplace_hint(entry, std::string(key), PreferenceValue());
    Assign(entry->second, value);
    dirty_ = true;
  } else if (!Holds(entry->second, value)) {
    Assign(entry->second, value);
    dirty_ = true;
  }
  // Runs for unchanged values too, but not for refused ones.
  if (observer_)
    observer_(entry->first, entry->second);
  return true;
}

void PreferenceStore::EndFrame() {
  if (dirty_) {
    // A new change is saved at once, even in the middle of a retry pause; its snapshot also covers
    // the entries whose save failed.
    Commit();
  } else if (unsaved_ && std::chrono::steady_clock::now() >= retry_at_) {
    SaveSnapshotNow();
  }
  ReportWriterFailure();
}

bool PreferenceStore::Flush() {
  if (writer_ == nullptr) {
    if (dirty_) {
      Commit();
    } else if (unsaved_) {
      SaveSnapshotNow();
    }
    return !unsaved_;
  }
  if (dirty_)
    Commit();
  bool durable = writer_->WaitFor(committed_);
  // The snapshot was tried and did not land. Committing again gives it a new number and wakes the
  // writer before its retry pause ends. If generation 5 failed, WaitFor(5) is false; Commit then
  // returns 6 and WaitFor(6) reports the new attempt.
  if (!durable) {
    Commit();
    durable = writer_->WaitFor(committed_);
  }
  // Comes before the clearing below, because reporting sets save_error_: a failure that the second
  // attempt overcame is logged but does not linger.
  ReportWriterFailure();
  if (durable)
    save_error_.clear();
  return durable;
}

void PreferenceStore::Commit() {
  SerialisePreferences(entries_, snapshot_);
  dirty_ = false;
  if (writer_ != nullptr) {
    // The writer swaps buffers, so snapshot_ now holds a spare one and not the text just
    // committed. Only the synchronous path can save snapshot_ again.
    committed_ = writer_->Commit(snapshot_);
  } else {
    SaveSnapshotNow();
  }
}

void PreferenceStore::SaveSnapshotNow() {
  const PreferenceFile::SaveResult saved = file_->Save(snapshot_);
  if (saved.error.empty()) {
    unsaved_ = false;
    save_error_.clear();
    if (saved.backup_error.empty()) {
      backup_failing_ = false;
    } else if (!backup_failing_) {
      backup_failing_ = true;
      LogBackupFailure(saved.backup_error);
    }
    return;
  }
  // unsaved_ still tells how the previous attempt went, so only the first failure of a run is
  // logged.
  if (!unsaved_)
    LogSaveFailure(saved.error);
  unsaved_ = true;
  retry_at_ = std::chrono::steady_clock::now() + kPreferenceSaveRetryPause;
}

void PreferenceStore::ReportWriterFailure() {
  if (writer_ == nullptr)
    return;
  if (const std::string failure = writer_->TakeFailure(); !failure.empty())
    LogSaveFailure(failure);
  if (const std::string failure = writer_->TakeBackupFailure(); !failure.empty())
    LogBackupFailure(failure);
}

void PreferenceStore::LogSaveFailure(std::string_view error) {
  save_error_ = error;
  Log("Preferences: could not save " + std::string(file_->Name()) + " (" + std::string(error) +
      "); will keep trying");
}

void PreferenceStore::LogBackupFailure(std::string_view error) const {
  Log("Preferences: saved " + std::string(file_->Name()) +
      ", but could not keep the last good copy (" + std::string(error) + ")");
}

void PreferenceStore::Log(std::string_view line) const {
  // Calling an empty std::function throws, so a store built without a log stays silent.
  if (log_)
    log_(line);
}

}  // namespace engine
