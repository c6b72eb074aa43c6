// A recording ad network for tests and headless runs: adverts are loaded when the test says so
// (state or a delivered event), and every event is delivered by the test. See
// docs/service_fakes.md for the state, recorded calls and callbacks.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/clients/ad_client.h"
#include "platform/headless/fake_service.h"

namespace platform::headless {

class FakeAdClient final : public engine::AdClient, public FakeService {
 public:
  explicit FakeAdClient(engine::World& world);

  void Initialize(std::function<void()> done) override;
  std::unique_ptr<engine::InterstitialAd> CreateInterstitial(
      const std::string& unit_id, engine::InterstitialEvents events) override;
  std::unique_ptr<engine::RewardedAd> CreateRewarded(const std::string& unit_id,
                                                     engine::RewardedEvents events) override;
  std::unique_ptr<engine::BannerAd> CreateBanner(const std::string& unit_id,
                                                 engine::BannerSize size,
                                                 engine::BannerPosition position,
                                                 engine::BannerEvents events) override;

 private:
  template <class Events>
  class Advert;
  class Interstitial;
  class Rewarded;
  class Banner;

  // Adverts may outlive the fake (the game releases them when the world goes); they reach it
  // through this and go quiet once it has expired.
  using Link = std::weak_ptr<FakeAdClient*>;

  // The newest advert of one kind that each requester made, in the order they were made; a
  // requester's newer advert replaces its older one here.
  template <class Events>
  struct Made {
    std::weak_ptr<Events> events;
    std::string requester;
  };
  template <class Events>
  using Adverts = std::vector<Made<Events>>;

  // Posts `event` of the advert behind `target` with `args`; dropped if the advert is gone by then.
  template <class Events, class... Args>
  void PostTo(const std::weak_ptr<Events>& target, std::function<void(Args...)> Events::*event,
              std::decay_t<Args>... args) const;
  // As PostTo, for a delivered event: to the newest advert of the kind, or the newest one
  // `object` made; an error text when that advert is not alive.
  template <class Events, class... Args>
  std::string Send(const Adverts<Events>& adverts, std::string_view object,
                   std::function<void(Args...)> Events::*event, std::decay_t<Args>... args) const;
  template <class Events>
  void Remember(Adverts<Events>& adverts, const std::shared_ptr<Events>& events) const;
  void RegisterCallbacks();

  std::shared_ptr<FakeAdClient*> self_;
  Waiting<std::function<void()>> pending_initialize_;
  Adverts<engine::InterstitialEvents> interstitials_;
  Adverts<engine::RewardedEvents> rewardeds_;
  Adverts<engine::BannerEvents> banners_;
};

}  // namespace platform::headless
