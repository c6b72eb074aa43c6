// A second, self-contained advert manager: it prepares the ad network, picks the unit
// identifiers by platform or test mode, keeps one interstitial, one rewarded advert and a banner
// at the bottom of the screen, and offers static operations to test, show and hide them. A
// closed interstitial or an earned reward writes "Health" and fades to the scene "Game".
//
// The adverts are shared by every object of the class and belong to the one that made them last:
// a later object replaces them (its banner replaces the earlier one), and they go with that
// object. Before any object has made them the static operations do nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/clients/ad_client.h"
#include "engine/core/class_binder.h"

namespace starbore {

enum class typeADS { Interstitial = 0, RewardVideo = 1 };

class ShowAdMobADS final : public engine::Behaviour {
  ENGINE_CLASS(ShowAdMobADS, engine::Behaviour)
 public:
  ShowAdMobADS() = default;
  ShowAdMobADS(const ShowAdMobADS& other) = default;
  // Never reset in place: its removal lets go of what it showed.
  ShowAdMobADS& operator=(const ShowAdMobADS& other) = delete;
  ~ShowAdMobADS() override;

  static inline std::unique_ptr<engine::InterstitialAd> interstitial;
  static inline std::unique_ptr<engine::RewardedAd> rewardedAd;
  static inline std::unique_ptr<engine::BannerAd> bannerAd;

  std::string InterstitialID;
  std::string RewardedID;
  std::string BanerID;
  std::string IOSInterstitialID;
  std::string IOSRewardedID;
  std::string IOSBanerID;
  bool StartShowBaner = false;
  bool TestMode = false;
  std::string TestInterstitialID;
  std::string TestRewardedID;
  std::string TestBanerID;

  static inline std::string InterstitialIDStatic;
  static inline std::string RewardedIDStatic;
  static inline std::string BanerIDStatic;
  static inline bool StartShowBanerStatic = false;

  // The fade and switch to the scene "Game"; set by the scene that places this object.
  std::function<void()> fadeToGame;

  static void RequestInterstitialInterstitial();
  static void RequestInterstitialReward();
  static void ShowHideBanner(bool Show);
  // `TypeADS` is a typeADS value; any other number is no kind of advert.
  static bool CheckLoadingAds(int TypeADS);
  static bool ShowAds(int TypeADS);

  void HandleOnAdClosed();
  void HandleRewardedAdClosed();
  void HandleOnAdLoaded();
  void HandleUserEarnedReward(const std::string& type, double amount);

  void Start() override;
  static void ResetStatics();

 private:
  engine::Routine StartAds();
  static void RequestBanner();
  void ReturnToGame();

  // The object whose requests the adverts answer.
  static inline ShowAdMobADS* owner_ = nullptr;
};

}  // namespace starbore
