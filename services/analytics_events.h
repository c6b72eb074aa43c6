// The analytics events the run and the adverts send, with their exact names and parameters.
#pragma once

namespace engine {
class World;
}

namespace starbore {

// "end_game" with "checkPoint" as a 64-bit int: the last step of a game over with results.
void LogEndGameEvent(engine::World& world, int checkPoint);
// "ad_interstitial" without parameters: each closed interstitial.
void LogAdInterstitialEvent(engine::World& world);
// "buy_ball" with "ball" as a 64-bit int: a ball bought in the shop.
void LogBuyBallEvent(engine::World& world, int ball);

}  // namespace starbore
