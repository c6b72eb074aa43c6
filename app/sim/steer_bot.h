// A competent player: reads the pieces ahead (obstacles, rotating bars, the open door of a
// barrier wall, diamonds and capsules), picks the roll around the tube it wants to be at, and
// holds the pointer left or right of centre to roll there, easing off as it arrives.
//
// A plan is a roll to reach by turning one way at the fastest the steering allows and then
// holding; each candidate is scored by where that path puts the ball at the moments it is in
// reach of each piece ahead (a turning piece where it will have turned to by then), near pieces
// counting most. The plan is made afresh each time the track is read.
#pragma once

#include "app/sim/bot.h"

namespace starbore::sim {

// How far and how sharply a planning player sees.
struct PlanLimits {
  float horizon_seconds = 2.5f;  // pieces met later than this are left to a later plan
  float margin_degrees = 4.0f;   // kept clear of a piece's edge, for lag and float
  // A view read a while ago: how long ago, and how far the ball has come since.
  float view_age_seconds = 0;
  float travelled_since_view = 0;
};

// The roll, degrees in [0, 360), the ball should make for given what `view` shows; a plan
// close to `previous_target` wins a tie.
float PlanTargetRoll(const BotInput& input, const TrackView& view, const PlanLimits& limits,
                     float previous_target);
// Where to hold the pointer to roll to `target_roll`, easing off as the ball arrives.
float SteerToward(const BotInput& input, float target_roll);

class SteerBot final : public Bot {
 public:
  std::optional<float> Steer(const BotInput& input) override;

 private:
  float target_roll_ = 0;  // degrees
  bool planned_ = false;
};

}  // namespace starbore::sim
