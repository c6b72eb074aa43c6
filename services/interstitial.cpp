/*
 * Keeps an interstitial requested ahead of need and shows it when the pacing allows.
 * RequestInterstitial creates the advert with its callbacks and starts the load; TryShowPaced
 * checks the advert and then the counters, and GoInterstitial shows it and clears them. When the
 * advert closes, the next one is requested and control goes back through `returns`, chosen by the
 * active scene.
 */
#include "services/interstitial.h"

#include "engine/core/guarded_call.h"
#include "engine/core/world.h"
#include "services/ad_music.h"
#include "services/analytics_events.h"
#include "services/log_text.h"

namespace starbore {
namespace {

// The ad network's published test unit for interstitials.
constexpr const char* kTestInterstitialUnit = "ca-app-pub-3940256099942544/1033173712";

}  // namespace

ENGINE_DEFINE_CLASS(Interstitial)
void Interstitial::Bind(engine::ClassBinder<Interstitial>& bind) {
  bind.StaticField("_instance", &Interstitial::_instance)
      .Field("adUnitId", &Interstitial::adUnitId)
      .Field("idInterstitialAndroid", &Interstitial::idInterstitialAndroid)
      .Field("idInterstitialiOS", &Interstitial::idInterstitialiOS)
      .Field("idTest", &Interstitial::idTest)
      .Field("countGame", &Interstitial::countGame)
      .Field("timeGame", &Interstitial::timeGame)
      .Method("CheckInterstitial", &Interstitial::CheckInterstitial)
      .Method("GoInterstitial", &Interstitial::GoInterstitial)
      .Method("RequestInterstitial", &Interstitial::RequestInterstitial);
}

Interstitial::Interstitial() : idTest(kTestInterstitialUnit) {}

void Interstitial::Awake() {
  Claim(*this);
}

void Interstitial::Start() {
  // Relies on Awake having made its claim: an object that is not the registered one stops here and
  // requests no advert.
  if (_instance.get() != this)
    return;
  // Must come before the request, which reads adUnitId.
  adUnitId = idInterstitialAndroid;
  RequestInterstitial();
}

void Interstitial::RequestInterstitial() {
  // The new advert takes the place of the one held in `interstitial`. Its callbacks are handed
  // over at creation, before Load, so even an immediate answer finds its handler.
  engine::InterstitialEvents events;
  events.loaded = engine::GuardedCall(*this, &Interstitial::HandleOnAdLoaded);
  events.failed_to_load = engine::GuardedCall(*this, &Interstitial::HandleOnAdFailedToLoad);
  events.opened = engine::GuardedCall(*this, &Interstitial::HandleOnAdOpened);
  events.closed = engine::GuardedCall(*this, &Interstitial::HandleOnAdClosed);
  events.left_application = engine::GuardedCall(*this, &Interstitial::HandleOnAdLeavingApplication);
  interstitial = world().clients().ads().CreateInterstitial(adUnitId, std::move(events));
  interstitial->Load();
}

bool Interstitial::CheckInterstitial() {
  // More than a query: when nothing is loaded it starts a new request, so avoid calling it every
  // frame.
  if (interstitial && interstitial->IsLoaded())
    return true;
  RequestInterstitial();
  return false;
}

void Interstitial::GoInterstitial() {
  // Checked again here because this method can also be called directly, without CheckInterstitial
  // first.
  if (!interstitial || !interstitial->IsLoaded())
    return;
  interstitial->Show();
  countGame = 0;
  timeGame = 0;
}

bool Interstitial::TryShowPaced() {
  // Comes before the pacing test, so a missing advert is requested even when the counters would
  // refuse to show it.
  if (!CheckInterstitial())
    return false;
  const int runs = countGame;
  // No finished run means no advert. A single run needs at least 50 seconds: 49 is refused, 50
  // passes. From two runs on, the time no longer counts, so two runs of 5 seconds each are enough.
  if (runs <= 0 || (runs == 1 && timeGame < 50))
    return false;
  GoInterstitial();
  return true;
}

void Interstitial::HandleOnAdLoaded() {
  world().log().Write("HandleAdLoaded event received");
}

void Interstitial::HandleOnAdFailedToLoad(const std::string& message) {
  world().log().Write("HandleFailedToReceiveAd event received with message: " + OneLine(message));
}

void Interstitial::HandleOnAdOpened() {
  world().log().Write("HandleAdOpened event received");
  StopMusicForAdvert(world());
}

void Interstitial::HandleOnAdClosed() {
  engine::World& game = world();
  game.log().Write("HandleAdClosed event received");
  // Requested before control is handed back, so the steps below no longer find the closed advert
  // in `interstitial`.
  RequestInterstitial();
  const std::string scene = game.active_scene_name();
  // In a scene with another name neither step runs, but the music restart and the event still
  // follow.
  if (scene == "Menu")
    AdvertReturns::Run(returns.open_game);
  else if (scene == "Game")
    AdvertReturns::Run(returns.resume_run);
  RestartMusicAfterAdvert(game);
  LogAdInterstitialEvent(game);
}

void Interstitial::HandleOnAdLeavingApplication() {
  world().log().Write("HandleAdLeavingApplication event received");
}

}  // namespace starbore
