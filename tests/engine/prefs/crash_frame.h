// What the crash child writes in one frame, shared with the test that kills it, so the test can
// tell a whole frame on disk from a torn one.
#pragma once

#include <string>
#include <string_view>

namespace engine::crash_frame {

inline constexpr std::string_view kCounterKey = "counter";
inline constexpr std::string_view kHalfKey = "half";
inline constexpr std::string_view kLabelKey = "label";
inline constexpr std::string_view kLongKey = "long";
inline constexpr int kKeyCount = 4;

inline float Half(int counter) {
  return static_cast<float>(counter) * 0.5f;
}

inline std::string Label(int counter) {
  return "value-" + std::to_string(counter);
}

// About 2 KB that differ from frame to frame all the way through, so a save cut short shows.
inline std::string Long(int counter) {
  std::string text;
  for (int line = 0; text.size() < 2000; ++line) {
    text += "frame " + std::to_string(counter) + " line " + std::to_string(line) +
            ": \"quoted\" ünïcödé\n";
  }
  return text;
}

}  // namespace engine::crash_frame
