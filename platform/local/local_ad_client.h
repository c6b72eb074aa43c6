// The desktop's ad network: every advert is one of the game's own, drawn by the game, and loads
// after a short wait in real time (or fails to, as its settings say). Interstitial and rewarded
// adverts put a full-screen card on top of everything that can be closed after a short wait in
// real time; banners are a strip along an edge of the screen. A player of a free desktop game is
// not shown house adverts between runs unless the settings ask for them: interstitials then
// answer every load with no fill, while the rewarded continue, which the player chooses, shows.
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

  struct Settings {
    // Real seconds from a load to its answer; 0 answers at the next frame.
    double load_seconds = 1;
    // Every load fails, so a player and a test see the game without adverts.
    bool fail = false;
    // Interstitials fill; off, they fail to load with no fill.
    bool fill_interstitials = false;
    // A log line for every load, show and close.
    bool verbose = false;
  };

  // `world` must outlive the client and every advert it makes.
  LocalAdClient(engine::World& world, Settings settings);
  explicit LocalAdClient(engine::World& world) : LocalAdClient(world, Settings()) {}

  const Settings& settings() const { return settings_; }

  // Ready at the next frame.
  void Initialize(std::function<void()> done) override;
  // Load() is answered by the loaded or failed event after the load time; a load is shown once.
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
  Settings settings_;
};

}  // namespace platform::local
