// The desktop's ad network: every advert loads at once and is one of the game's own, drawn by the
// game. Interstitial and rewarded adverts put a full-screen card on top of everything that can be
// closed after a short wait in real time; banners are a strip along an edge of the screen.
#pragma once

#include "engine/clients/ad_client.h"

namespace engine {
class World;
}  // namespace engine

namespace platform::local {

class LocalAdClient final : public engine::AdClient {
 public:
  // Real seconds a card stays up before its close control shows.
  static constexpr float kInterstitialWaitSeconds = 2;
  static constexpr float kRewardedWaitSeconds = 5;

  // `world` must outlive the client and every advert it makes.
  explicit LocalAdClient(engine::World& world);

  // Ready at the next frame.
  void Initialize(std::function<void()> done) override;
  // Load() is answered by the loaded event at the next frame; a load is shown once.
  std::unique_ptr<engine::InterstitialAd> CreateInterstitial(
      const std::string& unit_id, engine::InterstitialEvents events) override;
  // Closing the card after its wait earns the reward: earned-reward ("reward", 1), then closed.
  std::unique_ptr<engine::RewardedAd> CreateRewarded(const std::string& unit_id,
                                                     engine::RewardedEvents events) override;
  // On screen from its loaded event until hidden, and again once shown.
  std::unique_ptr<engine::BannerAd> CreateBanner(const std::string& unit_id,
                                                 engine::BannerSize size,
                                                 engine::BannerPosition position,
                                                 engine::BannerEvents events) override;

 private:
  engine::World* world_;
};

}  // namespace platform::local
