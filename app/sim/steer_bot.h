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

class SteerBot final : public Bot {
 public:
  std::optional<float> Steer(const BotInput& input) override;

 private:
  void Plan(const BotInput& input);

  float target_roll_ = 0;  // degrees
  bool planned_ = false;
};

}  // namespace starbore::sim
