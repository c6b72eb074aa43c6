/*
 * Plays the part of an ad network by recording the calls made to it and raising advert events on
 * demand. Creating an advert moves its handlers into a shared_ptr that the advert keeps, while the
 * per-kind lists hold weak references, so an event can find a live advert without keeping it
 * alive. A delivered callback goes through Send, which picks an advert from its list, and PostTo,
 * which posts a task to raise the handler. Adverts reach the fake in the other direction, through
 * a weak link to self_ that expires with it.
 */
#include "platform/headless/fake_ad_client.h"

#include <algorithm>
#include <tuple>

#include "engine/core/world.h"

namespace platform::headless {

// Args is deduced from the handler's type alone, because std::decay_t hides it in the last
// parameter. For failed_to_load, Args is const std::string&, so the message arrives here as a
// std::string of its own.
template <class Events, class... Args>
void FakeAdClient::PostTo(const std::weak_ptr<Events>& target,
                          std::function<void(Args...)> Events::*event,
                          std::decay_t<Args>... args) const {
  // The task owns its argument values and holds the handlers weakly, so it depends on neither the
  // caller's strings nor a living advert when it runs.
  auto raise = [target, event, values = std::make_tuple(std::move(args)...)] {
    // Held for the call: a handler that replaces its own advert must not free what runs it.
    std::shared_ptr<Events> events = target.lock();
    // Two separate cases are skipped: the advert has gone since the post, or the game left this
    // handler unset, and calling an empty std::function would throw.
    if (events && (*events).*event)
      std::apply((*events).*event, values);
  };
  Post(std::move(raise));
}

// An empty result means the event was posted, not that a handler ran: PostTo's task looks again
// for a live advert and a set handler.
template <class Events, class... Args>
std::string FakeAdClient::Send(const Adverts<Events>& adverts, std::string_view object,
                               std::function<void(Args...)> Events::*event,
                               std::decay_t<Args>... args) const {
  // Searched from the back, where Remember puts the newest. If "A" made an advert and then "B"
  // did, an empty object finds B's and "A" finds A's.
  auto made = std::find_if(adverts.rbegin(), adverts.rend(), [&](const Made<Events>& m) {
    return object.empty() || m.requester == object;
  });
  // The first match decides: when it has expired, an older live advert is not tried in its place.
  if (made == adverts.rend() || made->events.expired()) {
    return object.empty() ? std::string("no live advert of that kind")
                          : "no live advert of that kind of \"" + std::string(object) + "\"";
  }
  PostTo(made->events, event, std::move(args)...);
  return {};
}

template <class Events>
void FakeAdClient::Remember(Adverts<Events>& adverts, const std::shared_ptr<Events>& events) const {
  std::string requester = Requester();
  // Dropping expired entries keeps the list from growing with every advert made. A requester's
  // replaced advert may still be alive; it keeps its handlers and can still fail through FailWith,
  // but Send no longer finds it.
  std::erase_if(adverts, [&](const Made<Events>& m) {
    return m.events.expired() || m.requester == requester;
  });
  // Appending keeps creation order, which the backward search in Send relies on. The entry holds a
  // weak reference, so it does not prolong the advert's handlers.
  adverts.push_back({events, std::move(requester)});
}

// The common part of the three advert kinds. It is the lasting owner of the handlers, so
// destroying the advert turns events still queued for it into tasks that do nothing.
template <class Events>
class FakeAdClient::Advert {
 public:
  Advert(Link client, std::string unit_id, std::shared_ptr<Events> events)
      : client_(std::move(client)), unit_id_(std::move(unit_id)), events_(std::move(events)) {}

 protected:
  // Records `call` with the advert's unit id; null once the fake has gone.
  FakeAdClient* Note(const char* call) const {
    // The lock keeps alive the shared pointer cell, not the fake it points to, so the result is
    // for use within the current call and must not be stored.
    std::shared_ptr<FakeAdClient*> link = client_.lock();
    if (!link)
      return nullptr;
    (*link)->Record(call, {unit_id_});
    return *link;
  }
  // A failing network answers with `event` carrying the configured message.
  void FailWith(const FakeAdClient& client,
                std::function<void(const std::string&)> Events::*event) const {
    // The message is copied now, so a later change of fail_message does not alter a failure
    // already posted. The weak_ptr is spelled out because template deduction would not convert a
    // shared_ptr to it.
    client.PostTo(std::weak_ptr<Events>(events_), event, client.Text("fail_message"));
  }

 private:
  Link client_;
  std::string unit_id_;
  std::shared_ptr<Events> events_;
};

// Load answers by itself only when `fail` is set; otherwise it just records, and the outcome comes
// from a delivered interstitial_loaded or interstitial_failed.
class FakeAdClient::Interstitial final : public engine::InterstitialAd,
                                         Advert<engine::InterstitialEvents> {
 public:
  using Advert::Advert;
  // An advert destroyed after the fake finds the link expired and records nothing.
  ~Interstitial() override { Note("destroy_interstitial"); }
  void Load() override {
    FakeAdClient* c = Note("load_interstitial");
    if (c && c->Flag("fail"))
      FailWith(*c, &engine::InterstitialEvents::failed_to_load);
  }
  bool IsLoaded() const override {
    FakeAdClient* c = Note("is_interstitial_loaded");
    // The flag belongs to the fake, not to this advert, so all interstitials give the same answer.
    // `fail` outranks it: with both set the result is false, as it is once the fake has gone.
    return c && c->Flag("interstitial_loaded") && !c->Flag("fail");
  }
  // Unlike Rewarded::Show, this ignores `fail` and raises no event.
  void Show() override { Note("show_interstitial"); }
};

class FakeAdClient::Rewarded final : public engine::RewardedAd, Advert<engine::RewardedEvents> {
 public:
  using Advert::Advert;
  ~Rewarded() override { Note("destroy_rewarded"); }
  void Load() override {
    FakeAdClient* c = Note("load_rewarded");
    if (c && c->Flag("fail"))
      FailWith(*c, &engine::RewardedEvents::failed_to_load);
  }
  bool IsLoaded() const override {
    FakeAdClient* c = Note("is_rewarded_loaded");
    return c && c->Flag("rewarded_loaded") && !c->Flag("fail");
  }
  // With `fail` set the game hears failed_to_show; otherwise opening, reward and closing each wait
  // for their own delivery.
  void Show() override {
    FakeAdClient* c = Note("show_rewarded");
    if (c && c->Flag("fail"))
      FailWith(*c, &engine::RewardedEvents::failed_to_show);
  }
};

// There is no loaded flag for banners in the state, so their outcome is visible through events
// alone.
class FakeAdClient::Banner final : public engine::BannerAd, Advert<engine::BannerEvents> {
 public:
  using Advert::Advert;
  ~Banner() override { Note("destroy_banner"); }
  void Load() override {
    FakeAdClient* c = Note("load_banner");
    if (c && c->Flag("fail"))
      FailWith(*c, &engine::BannerEvents::failed_to_load);
  }
  void Show() override { Note("show_banner"); }
  void Hide() override { Note("hide_banner"); }
};

// self_ owns just a pointer to this object. Destroying the fake frees that pointer, which is what
// makes the adverts' links expire.
FakeAdClient::FakeAdClient(engine::World& world)
    : FakeService(world, "ads",
                  {{"interstitial_loaded", false},
                   {"rewarded_loaded", false},
                   {"fail", false},
                   {"fail_message", "No fill"},
                   {"worker_thread", false}}),
      self_(std::make_shared<FakeAdClient*>(this)) {
  RegisterCallbacks();
}

// `fail` is not consulted here: `done` waits for a delivered initialization_complete in either
// case.
void FakeAdClient::Initialize(std::function<void()> done) {
  Record("initialize");
  pending_initialize_.Add(Requester(), std::move(done));
}

std::unique_ptr<engine::InterstitialAd> FakeAdClient::CreateInterstitial(
    const std::string& unit_id, engine::InterstitialEvents events) {
  Record("create_interstitial", {unit_id});
  auto shared = std::make_shared<engine::InterstitialEvents>(std::move(events));
  // Has to come before the next line, which moves `shared` away and would leave nothing to
  // remember.
  Remember(interstitials_, shared);
  return std::make_unique<Interstitial>(self_, unit_id, std::move(shared));
}

std::unique_ptr<engine::RewardedAd> FakeAdClient::CreateRewarded(const std::string& unit_id,
                                                                 engine::RewardedEvents events) {
  Record("create_rewarded", {unit_id});
  auto shared = std::make_shared<engine::RewardedEvents>(std::move(events));
  Remember(rewardeds_, shared);
  return std::make_unique<Rewarded>(self_, unit_id, std::move(shared));
}

std::unique_ptr<engine::BannerAd> FakeAdClient::CreateBanner(const std::string& unit_id,
                                                             engine::BannerSize size,
                                                             engine::BannerPosition position,
                                                             engine::BannerEvents events) {
  // Any size but kFullWidth is recorded as "standard", and any position but kTop as "bottom".
  Record("create_banner",
         {unit_id, size == engine::BannerSize::kFullWidth ? "full_width" : "standard",
          position == engine::BannerPosition::kTop ? "top" : "bottom"});
  auto shared = std::make_shared<engine::BannerEvents>(std::move(events));
  Remember(banners_, shared);
  return std::make_unique<Banner>(self_, unit_id, std::move(shared));
}

void FakeAdClient::RegisterCallbacks() {
  const Param message{"message", engine::Value(), "fail_message"};
  // The pointer from As is dereferenced unchecked, so argument i must exist and hold a string.
  auto text = [](const engine::ValueList& args, std::size_t i) {
    return *args[i].As<std::string>();
  };

  AddCallback("initialization_complete", {},
              [this](const engine::ValueList&, std::string_view object) -> std::string {
                // TakeAll can return several callbacks, so a single delivery may complete more
                // than one Initialize.
                std::vector<std::function<void()>> waiting = pending_initialize_.TakeAll(object);
                if (waiting.empty())
                  return NoneWaiting("initialisation", object);
                for (auto& done : waiting)
                  PostCall(std::move(done));
                return {};
              });

  AddCallback("interstitial_loaded", {}, [this](const engine::ValueList&, std::string_view object) {
    // Set before Send looks for an advert, so the flag changes even when the delivery returns an
    // error because no interstitial is alive.
    Put("interstitial_loaded", true);
    return Send(interstitials_, object, &engine::InterstitialEvents::loaded);
  });
  AddCallback("interstitial_failed", {message},
              [this, text](const engine::ValueList& args, std::string_view object) {
                Put("interstitial_loaded", false);
                return Send(interstitials_, object, &engine::InterstitialEvents::failed_to_load,
                            text(args, 0));
              });
  AddCallback("interstitial_opened", {}, [this](const engine::ValueList&, std::string_view object) {
    return Send(interstitials_, object, &engine::InterstitialEvents::opened);
  });
  // Closing leaves interstitial_loaded as it was, so IsLoaded can still answer true afterwards.
  AddCallback("interstitial_closed", {}, [this](const engine::ValueList&, std::string_view object) {
    return Send(interstitials_, object, &engine::InterstitialEvents::closed);
  });
  AddCallback("interstitial_left_app", {},
              [this](const engine::ValueList&, std::string_view object) {
                return Send(interstitials_, object, &engine::InterstitialEvents::left_application);
              });

  AddCallback("rewarded_loaded", {}, [this](const engine::ValueList&, std::string_view object) {
    Put("rewarded_loaded", true);
    return Send(rewardeds_, object, &engine::RewardedEvents::loaded);
  });
  AddCallback("rewarded_failed", {message},
              [this, text](const engine::ValueList& args, std::string_view object) {
                Put("rewarded_loaded", false);
                return Send(rewardeds_, object, &engine::RewardedEvents::failed_to_load,
                            text(args, 0));
              });
  AddCallback("rewarded_opened", {}, [this](const engine::ValueList&, std::string_view object) {
    return Send(rewardeds_, object, &engine::RewardedEvents::opened);
  });
  // A failed show leaves rewarded_loaded alone, whereas rewarded_failed clears it.
  AddCallback("rewarded_failed_to_show", {message},
              [this, text](const engine::ValueList& args, std::string_view object) {
                return Send(rewardeds_, object, &engine::RewardedEvents::failed_to_show,
                            text(args, 0));
              });
  // The indices in the handler follow the order of this list: 0 is the type, 1 the amount.
  AddCallback("user_earned_reward", {{"type", "reward"}, {"amount", 1.0}},
              [this, text](const engine::ValueList& args, std::string_view object) {
                return Send(rewardeds_, object, &engine::RewardedEvents::earned_reward,
                            text(args, 0), *args[1].As<double>());
              });
  AddCallback("rewarded_closed", {}, [this](const engine::ValueList&, std::string_view object) {
    return Send(rewardeds_, object, &engine::RewardedEvents::closed);
  });

  AddCallback("banner_loaded", {}, [this](const engine::ValueList&, std::string_view object) {
    return Send(banners_, object, &engine::BannerEvents::loaded);
  });
  AddCallback("banner_failed", {message},
              [this, text](const engine::ValueList& args, std::string_view object) {
                return Send(banners_, object, &engine::BannerEvents::failed_to_load, text(args, 0));
              });
}

}  // namespace platform::headless
