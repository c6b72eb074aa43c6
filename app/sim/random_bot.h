// A beginner: holds the pointer left of centre, right of centre or on the centre, picked at
// random, for 0.5 to 1.5 s of game time each, without looking at the track.
#pragma once

#include <cstdint>

#include "app/sim/bot.h"
#include "engine/core/random.h"

namespace starbore::sim {

class RandomBot final : public Bot {
 public:
  explicit RandomBot(std::uint64_t seed);
  std::optional<float> Steer(const BotInput& input) override;

 private:
  engine::Random random_;
  float offset_ = 0;
  float hold_seconds_ = 0;  // left of the current hold
};

}  // namespace starbore::sim
