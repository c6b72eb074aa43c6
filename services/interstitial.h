// The full-screen advert between runs: keeps one interstitial preloaded and shows it at the
// pacing points (the game-over screen and the menu's play control) when enough play has passed
// since the last one. Lives for the whole app as its one registered object.
#pragma once

#include <string>

#include "engine/clients/ad_client.h"
#include "engine/core/class_binder.h"
#include "engine/core/not_copied.h"
#include "services/advert_returns.h"
#include "services/persistent_singleton.h"

namespace starbore {

class Interstitial final : public engine::Behaviour, public PersistentSingleton<Interstitial> {
  ENGINE_CLASS(Interstitial, engine::Behaviour)
 public:
  Interstitial();

  // The current advert; a copy of the object starts without one.
  engine::NotCopied<engine::InterstitialAd> interstitial;
  std::string idInterstitialAndroid;
  std::string idInterstitialiOS;
  int countGame = 0;      // runs finished since the last interstitial was shown
  int timeGame = 0;       // seconds of play summed over those runs
  AdvertReturns returns;  // set by the scene that places this object

  // True when an advert is loaded; otherwise requests a new one and returns false.
  bool CheckInterstitial();
  // Shows a loaded advert and clears both counters; does nothing when none is loaded.
  void GoInterstitial();
  // The pacing test of the game-over screen and the menu's play control; true when an advert
  // was shown.
  bool TryShowPaced();
  void RequestInterstitial();

  void HandleOnAdLoaded();
  void HandleOnAdFailedToLoad(const std::string& message);
  void HandleOnAdOpened();
  void HandleOnAdClosed();
  void HandleOnAdLeavingApplication();

  void Awake() override;
  void Start() override;
  static void ResetStatics() { _instance = nullptr; }

 private:
  std::string adUnitId;
  std::string idTest;
};

}  // namespace starbore
