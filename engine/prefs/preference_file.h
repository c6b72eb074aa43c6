// Where a PreferenceStore keeps its text: the current copy and the last good copy, read back whole
// and replaced durably. The desktop keeps them as files; a browser build keeps them in its own
// storage. The store calls Read and SetAside from its own thread and Save from its writer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class PreferenceFile {
 public:
  enum class Copy { kCurrent, kLastGood };
  // kUnreachable: the copy cannot even be opened (a folder on its path is a file, a name too
  // long, no access), so nothing can be said about its contents and nothing can be set aside.
  enum class ReadStatus { kOk, kMissing, kFailed, kUnreachable };

  struct ReadResult {
    ReadStatus status = ReadStatus::kMissing;
    std::string text;
    std::string error;  // why a kFailed or kUnreachable read failed, for the log
  };

  struct SetAsideResult {
    std::string kept_as;  // the name the damaged copy now goes by
    std::string error;    // empty when it was moved
  };

  struct SaveResult {
    std::string error;  // why the text did not become the current copy; empty when it did
    // The text is the current copy, but the previous one could not be kept as the last good copy
    // (which is left as it was); empty when it was kept.
    std::string backup_error;
  };

  virtual ~PreferenceFile() = default;

  // The name log lines use for the current copy, e.g. "preferences.txt".
  virtual std::string_view Name() const = 0;

  // A copy longer than `max_bytes` fails without being read into memory. Never waits for another
  // program (a pipe in place of a file is refused, not read).
  virtual ReadResult Read(Copy copy, std::size_t max_bytes) const = 0;

  // Moves a damaged copy out of the way under a name no later save reuses, so it stays for
  // inspection; only the newest few set-aside copies are kept. A current copy that could not be
  // moved is never made the last good copy by a later save.
  virtual SetAsideResult SetAside(Copy copy) = 0;

  // Makes `text` the current copy and the previous current copy the last good copy; returns once
  // both survive a crash or power loss. Failing to keep the last good copy never stops the save.
  virtual SaveResult Save(std::string_view text) = 0;
};

}  // namespace engine
