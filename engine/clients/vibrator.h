// The device's vibrator. Calls are synchronous; there are no callbacks.
#pragma once

#include <cstdint>

namespace engine {

class Vibrator {
 public:
  virtual ~Vibrator() = default;
  virtual bool HasVibrator() const = 0;
  // Does nothing on a device without a vibrator.
  virtual void Vibrate(std::int64_t milliseconds) = 0;
};

}  // namespace engine
