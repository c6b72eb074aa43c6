/*
 * Turns a bot kind into a new bot owned by the caller; only the random and human kinds use the
 * seed.
 */
#include "app/sim/bot.h"

#include "app/sim/human_bot.h"
#include "app/sim/idle_bot.h"
#include "app/sim/random_bot.h"
#include "app/sim/steer_bot.h"

namespace starbore::sim {

std::unique_ptr<Bot> MakeBot(BotKind kind, std::uint64_t seed) {
  switch (kind) {
    case BotKind::kIdle:
      return std::make_unique<IdleBot>();
    case BotKind::kRandom:
      return std::make_unique<RandomBot>(seed);
    case BotKind::kSteer:
      return std::make_unique<SteerBot>();
    case BotKind::kHuman:
      return std::make_unique<HumanBot>(seed);
  }
  // Reached only by a value outside the listed kinds.
  return std::make_unique<IdleBot>();
}

}  // namespace starbore::sim
