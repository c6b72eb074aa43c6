/*
 * Sends each event straight through the world's analytics client and keeps no state; the int
 * arguments are widened to std::int64_t, so the parameter type does not depend on the platform's
 * int.
 */
#include "services/analytics_events.h"

#include <cstdint>

#include "engine/core/world.h"

namespace starbore {

void LogEndGameEvent(engine::World& world, int checkPoint) {
  world.clients().analytics().LogEvent(
      "end_game", {engine::EventParameter("checkPoint", std::int64_t{checkPoint})});
}

void LogAdInterstitialEvent(engine::World& world) {
  world.clients().analytics().LogEvent("ad_interstitial", {});
}

void LogBuyBallEvent(engine::World& world, int ball) {
  world.clients().analytics().LogEvent("buy_ball",
                                       {engine::EventParameter("ball", std::int64_t{ball})});
}

}  // namespace starbore
