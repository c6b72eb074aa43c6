// A person at a desk on one of their first runs: plans like the competent player (steer_bot.h)
// but sees the track a reaction time late, looks only about a second ahead and aims roughly.
//
// Every glance (one each 250 to 400 ms, drawn afresh: a reaction time) it plans from what the
// glance before took in, moved on by the ball's travel since, as a person acts on what they
// saw a moment ago; it looks 1.1 s ahead and keeps 8 degrees clear of edges; its chosen roll is
// off by a normal error of 12 degrees. Between glances its hand follows the ball to that roll.
#pragma once

#include <cstdint>

#include "app/sim/bot.h"
#include "app/sim/track_view.h"
#include "engine/core/random.h"

namespace starbore::sim {

class HumanBot final : public Bot {
 public:
  static constexpr float kFastestReactionSeconds = 0.25f;
  static constexpr float kSlowestReactionSeconds = 0.40f;
  static constexpr float kLookAheadSeconds = 1.1f;
  static constexpr float kMarginDegrees = 8.0f;
  static constexpr float kAimErrorDegrees = 12.0f;  // one standard deviation

  explicit HumanBot(std::uint64_t seed);
  std::optional<float> Steer(const BotInput& input) override;

 private:
  float AimError();

  engine::Random random_;
  TrackView seen_;  // what the last glance took in
  bool seen_anything_ = false;
  float seen_z_ = 0;
  double seen_at_ = 0;  // game seconds of play
  double clock_ = 0;
  double next_glance_ = 0;
  float target_roll_ = 0;
};

}  // namespace starbore::sim
