#include "app/sim/random_bot.h"

namespace starbore::sim {

RandomBot::RandomBot(std::uint64_t seed) : random_(seed) {}

std::optional<float> RandomBot::Steer(const BotInput& input) {
  hold_seconds_ -= input.frame_seconds;
  if (hold_seconds_ <= 0) {
    hold_seconds_ = random_.Range(0.5f, 1.5f);
    // A side hold is somewhere between a nudge and full deflection.
    switch (random_.Range(0, 3)) {
      case 0:
        offset_ = -random_.Range(0.3f, 1.0f);
        break;
      case 1:
        offset_ = random_.Range(0.3f, 1.0f);
        break;
      default:
        offset_ = 0;
        break;
    }
  }
  return offset_;
}

}  // namespace starbore::sim
