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
  enum class ReadStatus { kOk, kMissing, kFailed };

  struct ReadResult {
    ReadStatus status = ReadStatus::kMissing;
    std::string text;
    std::string error;  // why a kFailed read failed, for the log
  };

  struct SetAsideResult {
    std::string kept_as;  // the name the damaged copy now goes by
    std::string error;    // empty when it was moved
  };

  virtual ~PreferenceFile() = default;

  // The name log lines use for the current copy, e.g. "preferences.txt".
  virtual std::string_view Name() const = 0;

  // A copy longer than `max_bytes` fails without being read into memory.
  virtual ReadResult Read(Copy copy, std::size_t max_bytes) const = 0;

  // Moves a damaged copy out of the way under a name no later save reuses, so it stays for
  // inspection.
  virtual SetAsideResult SetAside(Copy copy) = 0;

  // Makes `text` the current copy and the previous current copy the last good copy; returns once
  // both survive a crash or power loss. Returns why it failed, or an empty string.
  virtual std::string Save(std::string_view text) = 0;
};

}  // namespace engine
