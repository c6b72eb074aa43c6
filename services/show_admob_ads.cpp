/*
 * Requests adverts through the world's ad client and reacts to their events. Start runs StartAds,
 * which copies one set of unit identifiers into the statics, makes this object the owner and
 * issues the requests; the request methods return at once while there is no owner. Game code then
 * asks CheckLoadingAds or calls ShowAds, and events come back to the owner's Handle methods, which
 * return the player to the game and request a replacement for a closed advert.
 */
#include "services/show_admob_ads.h"

#include "engine/core/guarded_call.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"

namespace starbore {

ENGINE_DEFINE_CLASS(ShowAdMobADS)
void ShowAdMobADS::Bind(engine::ClassBinder<ShowAdMobADS>& bind) {
  // Requests read the Static identifiers, not the per-object ones. StartAds copies a set across
  // once, so changing an object's field after that does not alter later requests.
  bind.Field("InterstitialID", &ShowAdMobADS::InterstitialID)
      .Field("RewardedID", &ShowAdMobADS::RewardedID)
      .Field("BanerID", &ShowAdMobADS::BanerID)
      .Field("IOSInterstitialID", &ShowAdMobADS::IOSInterstitialID)
      .Field("IOSRewardedID", &ShowAdMobADS::IOSRewardedID)
      .Field("IOSBanerID", &ShowAdMobADS::IOSBanerID)
      .Field("StartShowBaner", &ShowAdMobADS::StartShowBaner)
      .Field("TestMode", &ShowAdMobADS::TestMode)
      .Field("TestInterstitialID", &ShowAdMobADS::TestInterstitialID)
      .Field("TestRewardedID", &ShowAdMobADS::TestRewardedID)
      .Field("TestBanerID", &ShowAdMobADS::TestBanerID)
      .StaticField("InterstitialIDStatic", &ShowAdMobADS::InterstitialIDStatic)
      .StaticField("RewardedIDStatic", &ShowAdMobADS::RewardedIDStatic)
      .StaticField("BanerIDStatic", &ShowAdMobADS::BanerIDStatic)
      .StaticField("StartShowBanerStatic", &ShowAdMobADS::StartShowBanerStatic)
      .StaticMethod("RequestInterstitialInterstitial",
                    &ShowAdMobADS::RequestInterstitialInterstitial)
      .StaticMethod("RequestInterstitialReward", &ShowAdMobADS::RequestInterstitialReward)
      .StaticMethod("ShowHideBanner", &ShowAdMobADS::ShowHideBanner)
      .StaticMethod("CheckLoadingAds", &ShowAdMobADS::CheckLoadingAds)
      .StaticMethod("ShowAds", &ShowAdMobADS::ShowAds)
      .Method("HandleOnAdClosed", &ShowAdMobADS::HandleOnAdClosed)
      .Method("HandleRewardedAdClosed", &ShowAdMobADS::HandleRewardedAdClosed)
      .Method("HandleOnAdLoaded", &ShowAdMobADS::HandleOnAdLoaded);
}

// An object that was replaced as owner, or removed before StartAds got as far as taking ownership,
// leaves the shared adverts alone. Clearing owner_ also turns later static requests into no-ops
// instead of uses of a dead object.
ShowAdMobADS::~ShowAdMobADS() {
  // The adverts are this object's requests: they go with it rather than outlive the world.
  if (owner_ == this) {
    interstitial.reset();
    rewardedAd.reset();
    bannerAd.reset();
    owner_ = nullptr;
  }
}

void ShowAdMobADS::ResetStatics() {
  interstitial.reset();
  rewardedAd.reset();
  bannerAd.reset();
  owner_ = nullptr;
  InterstitialIDStatic.clear();
  RewardedIDStatic.clear();
  BanerIDStatic.clear();
  StartShowBanerStatic = false;
}

void ShowAdMobADS::Start() {
  StartRoutine(StartAds());
}

engine::Routine ShowAdMobADS::StartAds() {
  world().clients().ads().Initialize([] {});
  co_await engine::WaitSeconds{0.1f};
  const engine::RuntimePlatform platform = world().application().platform();
  // A desktop or a browser has no store units of its own: its ad network is the local one, and
  // the test units are what it is given.
  const bool test_units = TestMode || platform == engine::RuntimePlatform::kDesktop ||
                          platform == engine::RuntimePlatform::kWeb;
  // TestMode wins over the platform: an Android build with it set gets the test identifiers, not
  // InterstitialID. A platform that matches no branch leaves the statics as they were.
  if (test_units) {
    InterstitialIDStatic = TestInterstitialID;
    RewardedIDStatic = TestRewardedID;
    BanerIDStatic = TestBanerID;
  } else if (platform == engine::RuntimePlatform::kAndroid) {
    InterstitialIDStatic = InterstitialID;
    RewardedIDStatic = RewardedID;
    BanerIDStatic = BanerID;
  } else if (platform == engine::RuntimePlatform::kIPhone) {
    InterstitialIDStatic = IOSInterstitialID;
    RewardedIDStatic = IOSRewardedID;
    BanerIDStatic = IOSBanerID;
  }
  // Set before the banner is requested, because HandleOnAdLoaded reads it when the banner arrives.
  StartShowBanerStatic = StartShowBaner;
  // From here the adverts answer this object; an earlier manager's are released as they are
  // replaced, its banner with them.
  owner_ = this;
  // An empty identifier means that kind of advert is not requested. The requests must follow the
  // assignment of owner_, which they check first.
  if (!InterstitialIDStatic.empty())
    RequestInterstitialInterstitial();
  if (!RewardedIDStatic.empty())
    RequestInterstitialReward();
  if (!BanerIDStatic.empty())
    RequestBanner();
  world().KeepAcrossScenes(object());
}

void ShowAdMobADS::RequestInterstitialInterstitial() {
  if (!owner_)
    return;
  engine::InterstitialEvents events;
  // The event is bound to the owner at the time of the request, whoever calls this static method.
  events.closed = engine::GuardedCall(*owner_, &ShowAdMobADS::HandleOnAdClosed);
  interstitial =
      owner_->world().clients().ads().CreateInterstitial(InterstitialIDStatic, std::move(events));
  interstitial->Load();
}

// The two events do different work: earning the reward returns the player to the game, while
// closing only requests the next advert. A video closed without a reward therefore does not
// trigger ReturnToGame.
void ShowAdMobADS::RequestInterstitialReward() {
  if (!owner_)
    return;
  engine::RewardedEvents events;
  events.closed = engine::GuardedCall(*owner_, &ShowAdMobADS::HandleRewardedAdClosed);
  events.earned_reward = engine::GuardedCall(*owner_, &ShowAdMobADS::HandleUserEarnedReward);
  rewardedAd = owner_->world().clients().ads().CreateRewarded(RewardedIDStatic, std::move(events));
  rewardedAd->Load();
}

void ShowAdMobADS::RequestBanner() {
  if (!owner_)
    return;
  engine::BannerEvents events;
  events.loaded = engine::GuardedCall(*owner_, &ShowAdMobADS::HandleOnAdLoaded);
  bannerAd = owner_->world().clients().ads().CreateBanner(
      BanerIDStatic, engine::BannerSize::kFullWidth, engine::BannerPosition::kBottom,
      std::move(events));
  bannerAd->Load();
}

void ShowAdMobADS::ShowHideBanner(bool Show) {
  if (!bannerAd)
    return;
  if (Show)
    bannerAd->Show();
  else
    bannerAd->Hide();
}

bool ShowAdMobADS::CheckLoadingAds(int TypeADS) {
  if (TypeADS == static_cast<int>(typeADS::RewardVideo))
    return rewardedAd && rewardedAd->IsLoaded();
  if (TypeADS == static_cast<int>(typeADS::Interstitial))
    return interstitial && interstitial->IsLoaded();
  return false;
}

bool ShowAdMobADS::ShowAds(int TypeADS) {
  // This check also guards the pointers below: past it the chosen advert exists and is loaded, and
  // the else branch can only mean Interstitial. With TypeADS 2 it fails and nothing is shown.
  if (!CheckLoadingAds(TypeADS))
    return false;
  if (TypeADS == static_cast<int>(typeADS::RewardVideo))
    rewardedAd->Show();
  else
    interstitial->Show();
  return true;
}

void ShowAdMobADS::ReturnToGame() {
  world().prefs().SetInt("Health", 1);
  // Calling an empty std::function throws, so a scene that set no fade just gets the "Health"
  // write.
  if (fadeToGame)
    fadeToGame();
}

void ShowAdMobADS::HandleOnAdClosed() {
  ReturnToGame();
  // Its events are done: the closed advert goes, and a new one is asked for.
  interstitial.reset();
  RequestInterstitialInterstitial();
}

void ShowAdMobADS::HandleUserEarnedReward(const std::string&, double) {
  ReturnToGame();
}

void ShowAdMobADS::HandleRewardedAdClosed() {
  RequestInterstitialReward();
}

void ShowAdMobADS::HandleOnAdLoaded() {
  // With the start flag set nothing is done here; otherwise the banner stays loaded but hidden
  // until ShowHideBanner(true).
  if (!StartShowBanerStatic)
    ShowHideBanner(false);
}

}  // namespace starbore
