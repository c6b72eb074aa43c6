#include "app/sim/human_bot.h"

#include <cmath>

#include "app/sim/steer_bot.h"

namespace starbore::sim {

HumanBot::HumanBot(std::uint64_t seed) : random_(seed) {}

float HumanBot::AimError() {
  // The sum of three uniform draws is close to normal; its deviation is 1 for a half-width of 1.
  float sum = 0;
  for (int i = 0; i < 3; ++i)
    sum += random_.Range(-1.0f, 1.0f);
  return sum * kAimErrorDegrees;
}

std::optional<float> HumanBot::Steer(const BotInput& input) {
  clock_ += input.frame_seconds;
  if (clock_ >= next_glance_) {
    if (seen_anything_) {
      PlanLimits limits;
      limits.horizon_seconds = kLookAheadSeconds;
      limits.margin_degrees = kMarginDegrees;
      limits.view_age_seconds = static_cast<float>(clock_ - seen_at_);
      limits.travelled_since_view = input.view.ball_z() - seen_z_;
      const float planned = PlanTargetRoll(input, seen_, limits, target_roll_);
      target_roll_ = std::fmod(planned + AimError() + 720.0f, 360.0f);
    }
    // Copying into the kept view reuses its buffers: no allocation once they have grown.
    seen_ = input.view;
    seen_anything_ = true;
    seen_z_ = input.view.ball_z();
    seen_at_ = clock_;
    next_glance_ = clock_ + random_.Range(kFastestReactionSeconds, kSlowestReactionSeconds);
  }
  if (!seen_anything_)
    return std::nullopt;
  return SteerToward(input, target_roll_);
}

}  // namespace starbore::sim
