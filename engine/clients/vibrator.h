// The device's vibrator. Calls are synchronous; there are no callbacks.
#pragma once

#include <cstdint>

namespace engine {

class Vibrator {
 public:
  virtual ~Vibrator() = default;
  // Fetches the device's vibrator service; its first user calls this once before anything else.
  // Only a platform that has such a lookup (the phone's system services) does anything here.
  virtual void LookUp() {}
  virtual bool HasVibrator() const = 0;
  // Does nothing on a device without a vibrator.
  virtual void Vibrate(std::int64_t milliseconds) = 0;
};

}  // namespace engine
