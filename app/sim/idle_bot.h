// The player who never touches the screen: the ball rolls straight on at the bottom of the tube.
#pragma once

#include "app/sim/bot.h"

namespace starbore::sim {

class IdleBot final : public Bot {
 public:
  std::optional<float> Steer(const BotInput&) override { return std::nullopt; }
};

}  // namespace starbore::sim
