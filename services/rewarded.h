// The rewarded advert that buys a continue after game over: keeps one preloaded, shows it from
// the continue window and hands an earned reward to the run controller. Lives for the whole app
// as its one registered object.
#pragma once

#include <string>

#include "engine/clients/ad_client.h"
#include "engine/core/class_binder.h"
#include "engine/core/not_copied.h"
#include "services/advert_returns.h"
#include "services/persistent_singleton.h"

namespace starbore {

class Rewarded final : public engine::Behaviour, public PersistentSingleton<Rewarded> {
  ENGINE_CLASS(Rewarded, engine::Behaviour)
 public:
  Rewarded();

  // The current advert; a copy of the object starts without one.
  engine::NotCopied<engine::RewardedAd> rewardedAd;
  std::string idRewardedAndroid;
  std::string idRewardediOS;
  // Runs finished since the last continue was earned; 5 at launch, so the first game over can
  // already offer one.
  int countGame = 5;
  AdvertReturns returns;  // set by the scene that places this object

  // True when an advert is loaded; otherwise requests a new one and returns false.
  bool CheckRewarded();
  // Shows a loaded advert; does nothing when none is loaded.
  void GoRewarded();
  void RequestRewarded();

  void HandleRewardedAdLoaded();
  void HandleRewardedAdFailedToLoad(const std::string& message);
  void HandleRewardedAdOpening();
  void HandleRewardedAdFailedToShow(const std::string& message);
  void HandleUserEarnedReward(const std::string& type, double amount);
  void HandleRewardedAdClosed();

  void Awake() override;
  void Start() override;
  static void ResetStatics() { _instance = nullptr; }

 private:
  std::string adUnitId;
  std::string idTest;
};

}  // namespace starbore
