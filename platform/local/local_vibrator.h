// The desktop's vibrator: a desktop has none, so the game's vibrations are skipped.
#pragma once

#include "engine/clients/vibrator.h"

namespace platform::local {

class LocalVibrator final : public engine::Vibrator {
 public:
  bool HasVibrator() const override { return false; }
  void Vibrate(std::int64_t) override {}
};

}  // namespace platform::local
