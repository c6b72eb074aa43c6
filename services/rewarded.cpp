/*
 * Keeps one rewarded advert ready and turns its events into calls on the game. Awake claims the
 * singleton and Start makes the first request; after that, closing an advert requests the next.
 * The advert's events stop the music on opening, run the add_time hook on a reward, and on closing
 * run resume_run and bring the music back.
 */
#include "services/rewarded.h"

#include "engine/core/guarded_call.h"
#include "engine/core/world.h"
#include "services/ad_music.h"
#include "services/log_text.h"

namespace starbore {
namespace {

// The ad network's published test unit for rewarded adverts.
constexpr const char* kTestRewardedUnit = "ca-app-pub-3940256099942544/5224354917";

}  // namespace

ENGINE_DEFINE_CLASS(Rewarded)
void Rewarded::Bind(engine::ClassBinder<Rewarded>& bind) {
  bind.StaticField("_instance", &Rewarded::_instance)
      .Field("adUnitId", &Rewarded::adUnitId)
      .Field("idRewardedAndroid", &Rewarded::idRewardedAndroid)
      .Field("idRewardediOS", &Rewarded::idRewardediOS)
      .Field("idTest", &Rewarded::idTest)
      .Field("countGame", &Rewarded::countGame)
      .Method("CheckRewarded", &Rewarded::CheckRewarded)
      .Method("GoRewarded", &Rewarded::GoRewarded)
      .Method("RequestRewarded", &Rewarded::RequestRewarded);
}

Rewarded::Rewarded() : idTest(kTestRewardedUnit) {}

void Rewarded::Awake() {
  Claim(*this);
}

void Rewarded::Start() {
  // A duplicate that lost the claim in Awake must not load an advert of its own.
  if (_instance.get() != this)
    return;
  // Has to come before the first request, since RequestRewarded reads adUnitId each time.
  adUnitId = idRewardedAndroid;
  RequestRewarded();
}

// Builds a new advert for every request and lets it take the place of the one held; the handlers
// are attached before Load so that no event is missed.
void Rewarded::RequestRewarded() {
  engine::RewardedEvents events;
  events.loaded = engine::GuardedCall(*this, &Rewarded::HandleRewardedAdLoaded);
  events.failed_to_load = engine::GuardedCall(*this, &Rewarded::HandleRewardedAdFailedToLoad);
  events.opened = engine::GuardedCall(*this, &Rewarded::HandleRewardedAdOpening);
  events.failed_to_show = engine::GuardedCall(*this, &Rewarded::HandleRewardedAdFailedToShow);
  events.earned_reward = engine::GuardedCall(*this, &Rewarded::HandleUserEarnedReward);
  events.closed = engine::GuardedCall(*this, &Rewarded::HandleRewardedAdClosed);
  rewardedAd = world().clients().ads().CreateRewarded(adUnitId, std::move(events));
  rewardedAd->Load();
}

// More than a query: a false answer has already replaced the held advert with a new request, so
// calling it every frame would keep restarting the load.
bool Rewarded::CheckRewarded() {
  if (rewardedAd && rewardedAd->IsLoaded())
    return true;
  RequestRewarded();
  return false;
}

void Rewarded::GoRewarded() {
  if (rewardedAd && rewardedAd->IsLoaded())
    rewardedAd->Show();
}

void Rewarded::HandleRewardedAdLoaded() {
  world().log().Write("HandleRewardedAdLoaded event received");
}

// Starts no retry; the next CheckRewarded that finds nothing loaded makes a new request.
void Rewarded::HandleRewardedAdFailedToLoad(const std::string& message) {
  world().log().Write("HandleRewardedAdFailedToLoad event received with message: " +
                      OneLine(message));
}

void Rewarded::HandleRewardedAdOpening() {
  world().log().Write("HandleRewardedAdOpening event received");
  StopMusicForAdvert(world());
}

void Rewarded::HandleRewardedAdFailedToShow(const std::string& message) {
  world().log().Write("HandleRewardedAdFailedToShow event received with message: " +
                      OneLine(message));
}

// The reward's type and amount are ignored: each earned reward runs add_time once, whatever its
// size.
void Rewarded::HandleUserEarnedReward(const std::string&, double) {
  AdvertReturns::Run(returns.add_time);
}

void Rewarded::HandleRewardedAdClosed() {
  engine::World& game = world();
  game.log().Write("HandleRewardedAdClosed event received");
  RequestRewarded();
  // This object outlives scenes, so the run is resumed only while "Game" is the active one. It
  // happens on every close there, with or without a reward.
  if (game.active_scene_name() == "Game")
    AdvertReturns::Run(returns.resume_run);
  RestartMusicAfterAdvert(game);
}

}  // namespace starbore
