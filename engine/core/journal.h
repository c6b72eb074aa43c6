// The ordered record of what the game did that a test may want to check: log lines, scene
// switches, resolution requests, calls to outside services, opened links, sleep-timeout changes
// and preference writes. Recording is off unless a harness turns it on, so long simulations do
// not grow it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/value.h"

namespace engine {

struct JournalEvent {
  enum class Kind { kLog, kScene, kResolution, kService, kLink, kSleepTimeout, kPref };
  Kind kind;
  std::string text;    // log line, scene name, url, service name or preference key
  std::string detail;  // service call name, or preference type ("int", "float", "string")
  std::string object;  // the requesting object's path for service calls, if any
  ValueList args;      // service call arguments
  Value value;         // preference value, sleep timeout
  std::int64_t frame = 0;
  int width = 0, height = 0;
  bool fullscreen = false;
};

class Journal {
 public:
  void SetRecording(bool recording) { recording_ = recording; }
  bool recording() const { return recording_; }
  void Add(JournalEvent event) {
    if (recording_)
      events_.push_back(std::move(event));
  }
  const std::vector<JournalEvent>& events() const { return events_; }

 private:
  bool recording_ = false;
  std::vector<JournalEvent> events_;
};

}  // namespace engine
