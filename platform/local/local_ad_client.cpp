#include "platform/local/local_ad_client.h"

#include <utility>

#include "engine/core/world.h"
#include "platform/local/advert_countdown.h"
#include "platform/local/advert_load_timer.h"
#include "platform/local/house_advert_views.h"

namespace platform::local {
namespace {

constexpr const char* kNotLoaded = "the advert is not loaded";
constexpr const char* kAlreadyShowing = "the advert is already on screen";
constexpr const char* kToldToFail = "no fill: the ad settings make every load fail";
constexpr const char* kNoInterstitials = "no fill: house interstitials are off in the ad settings";

// How a load of one advert ends: after `seconds` of real time, loaded or failed with `failure`.
struct LoadPlan {
  double seconds = 0;
  std::string failure;  // empty: it loads
  // Written before each answer (debug builds): what the network did.
  std::string verbose_name;
};

// What an advert object shares with the events it posts and with its card's close control. Those
// hold it weakly, so none of them reaches an advert object that is gone.
template <class Events>
struct AdvertState {
  engine::World* world = nullptr;
  Events events;
  LoadPlan plan;
  bool loading = false;
  bool loaded = false;
  engine::Ref<engine::Object> view;  // the card or strip on screen
};

struct BannerState : AdvertState<engine::BannerEvents> {
  engine::BannerSize size = engine::BannerSize::kStandard;
  engine::BannerPosition position = engine::BannerPosition::kBottom;
  bool hidden = false;
};

// Runs `step` on the state in the next frame's posted-callback step, unless the advert is gone by
// then. The state lives on while the step runs, even if a handler destroys the advert object.
template <class State, class Step>
void PostTo(const std::shared_ptr<State>& state, Step step) {
  state->world->Post([weak = std::weak_ptr<State>(state), step = std::move(step)] {
    if (const std::shared_ptr<State> live = weak.lock())
      step(*live);
  });
}

template <class... Params, class... Args>
void Fire(const std::function<void(Params...)>& handler, Args&&... args) {
  if (handler)
    handler(std::forward<Args>(args)...);
}

void RemoveView(engine::World& world, engine::Ref<engine::Object>& view) {
  if (engine::Object* shown = view.get())
    world.Destroy(*shown);
  view = nullptr;
}

// The network's one kept object, which times the loads; made with the first load.
AdvertLoadTimer& LoadTimer(engine::World& world) {
  static constexpr const char* kName = "AdvertNetwork";
  if (engine::Object* kept = world.FindByPath(kName)) {
    if (auto* timer = kept->GetComponent<AdvertLoadTimer>())
      return *timer;
  }
  engine::Object& network = world.CreateObject(kName);
  world.KeepAcrossScenes(network);
  return network.AddComponent<AdvertLoadTimer>();
}

void Note(const engine::World& world, const LoadPlan& plan, const std::string& what) {
  if (!plan.verbose_name.empty())
    world.log().Write("Ads: " + plan.verbose_name + " " + what);
}

// Answers a load after the plan's time; `done` then sees whether it loaded.
template <class State, class Done>
void StartLoad(const std::shared_ptr<State>& state, Done done) {
  if (state->loading)
    return;
  state->loading = true;
  auto answer = [weak = std::weak_ptr<State>(state), done = std::move(done)] {
    const std::shared_ptr<State> live = weak.lock();
    if (!live)
      return;
    live->loading = false;
    live->loaded = live->plan.failure.empty();
    Note(*live->world, live->plan, live->loaded ? "loaded" : "failed: " + live->plan.failure);
    done(*live);
  };
  if (state->plan.seconds > 0)
    LoadTimer(*state->world).After(state->plan.seconds, std::move(answer));
  else
    state->world->Post(std::move(answer));
}

template <class Events>
void StartLoad(const std::shared_ptr<AdvertState<Events>>& state) {
  StartLoad(state, [](AdvertState<Events>& s) {
    if (s.loaded)
      Fire(s.events.loaded);
    else
      Fire(s.events.failed_to_load, s.plan.failure);
  });
}

// Why a full-screen advert cannot be shown now, or null when it can.
template <class Events>
const char* ShowBlocker(const AdvertState<Events>& state) {
  if (state.view)
    return kAlreadyShowing;
  return state.loaded ? nullptr : kNotLoaded;
}

// Puts the card up for a loaded advert and posts opened; `closing` posts the events of a press on
// the close control once the card is taken down.
template <class Events, class Closing>
void ShowCard(const std::shared_ptr<AdvertState<Events>>& state, const AdvertCardLook& look,
              Closing closing) {
  state->loaded = false;
  state->view = ShowAdvertCard(*state->world, look,
                               [weak = std::weak_ptr<AdvertState<Events>>(state), closing] {
                                 const auto live = weak.lock();
                                 if (!live || !live->view)
                                   return;
                                 RemoveView(*live->world, live->view);
                                 Note(*live->world, live->plan, "closed");
                                 closing(live);
                               });
  Note(*state->world, state->plan, "shown");
  PostTo(state, [](AdvertState<Events>& s) { Fire(s.events.opened); });
}

class LocalInterstitial final : public engine::InterstitialAd {
 public:
  using State = AdvertState<engine::InterstitialEvents>;

  LocalInterstitial(engine::World& world, engine::InterstitialEvents events, LoadPlan plan)
      : state_(std::make_shared<State>(State{&world, std::move(events), std::move(plan)})) {}
  ~LocalInterstitial() override { RemoveView(*state_->world, state_->view); }

  void Load() override { StartLoad(state_); }
  bool IsLoaded() const override { return state_->loaded; }

  void Show() override {
    if (const char* blocker = ShowBlocker(*state_)) {
      // Interstitials have no failed-to-show event to say so.
      state_->world->log().Write(std::string("Ads: cannot show the interstitial: ") + blocker);
      return;
    }
    const AdvertCardLook look{LocalAdClient::kInterstitialWaitSeconds, "You can close this in ",
                              "Steer the ball down the endless tube between the stars."};
    ShowCard(state_, look, [](const std::shared_ptr<State>& live) {
      PostTo(live, [](State& s) { Fire(s.events.closed); });
    });
  }

 private:
  std::shared_ptr<State> state_;
};

class LocalRewarded final : public engine::RewardedAd {
 public:
  using State = AdvertState<engine::RewardedEvents>;

  LocalRewarded(engine::World& world, engine::RewardedEvents events, LoadPlan plan)
      : state_(std::make_shared<State>(State{&world, std::move(events), std::move(plan)})) {}
  ~LocalRewarded() override { RemoveView(*state_->world, state_->view); }

  void Load() override { StartLoad(state_); }
  bool IsLoaded() const override { return state_->loaded; }

  void Show() override {
    if (const char* blocker = ShowBlocker(*state_)) {
      PostTo(state_, [message = std::string(blocker)](State& s) {
        Fire(s.events.failed_to_show, message);
      });
      return;
    }
    const AdvertCardLook look{LocalAdClient::kRewardedWaitSeconds, "Reward in ",
                              "Your reward comes when the timer ends."};
    // The close control shows only once the wait is over, so a closed card was watched through.
    ShowCard(state_, look, [](const std::shared_ptr<State>& live) {
      PostTo(live, [](State& s) { Fire(s.events.earned_reward, std::string("reward"), 1.0); });
      PostTo(live, [](State& s) { Fire(s.events.closed); });
    });
  }

 private:
  std::shared_ptr<State> state_;
};

class LocalBanner final : public engine::BannerAd {
 public:
  LocalBanner(engine::World& world, engine::BannerSize size, engine::BannerPosition position,
              engine::BannerEvents events, LoadPlan plan)
      : state_(std::make_shared<BannerState>()) {
    state_->world = &world;
    state_->events = std::move(events);
    state_->plan = std::move(plan);
    state_->size = size;
    state_->position = position;
  }
  ~LocalBanner() override { RemoveView(*state_->world, state_->view); }

  void Load() override {
    StartLoad(state_, [](BannerState& s) {
      if (!s.loaded) {
        Fire(s.events.failed_to_load, s.plan.failure);
        return;
      }
      PutUp(s);
      Fire(s.events.loaded);
    });
  }
  void Show() override {
    state_->hidden = false;
    PutUp(*state_);
  }
  void Hide() override {
    state_->hidden = true;
    RemoveView(*state_->world, state_->view);
  }

 private:
  static void PutUp(BannerState& s) {
    if (s.loaded && !s.hidden && !s.view)
      s.view = &ShowAdvertBanner(*s.world, s.size, s.position);
  }

  std::shared_ptr<BannerState> state_;
};

}  // namespace

LocalAdClient::LocalAdClient(engine::World& world, Settings settings)
    : world_(&world), settings_(settings) {
  engine::ClassRegistry::Add(AdvertCountdown::StaticClass());
  engine::ClassRegistry::Add(AdvertLoadTimer::StaticClass());
}

void LocalAdClient::Initialize(std::function<void()> done) {
  world_->Post([done = std::move(done)] {
    if (done)
      done();
  });
}

namespace {

LoadPlan Plan(const LocalAdClient::Settings& settings, const char* kind, bool fills) {
  LoadPlan plan;
  plan.seconds = settings.load_seconds;
  if (settings.fail)
    plan.failure = kToldToFail;
  else if (!fills)
    plan.failure = kNoInterstitials;
  if (settings.verbose)
    plan.verbose_name = kind;
  return plan;
}

}  // namespace

std::unique_ptr<engine::InterstitialAd> LocalAdClient::CreateInterstitial(
    const std::string&, engine::InterstitialEvents events) {
  return std::make_unique<LocalInterstitial>(
      *world_, std::move(events), Plan(settings_, "interstitial", settings_.fill_interstitials));
}

std::unique_ptr<engine::RewardedAd> LocalAdClient::CreateRewarded(const std::string&,
                                                                  engine::RewardedEvents events) {
  return std::make_unique<LocalRewarded>(*world_, std::move(events),
                                         Plan(settings_, "rewarded", true));
}

std::unique_ptr<engine::BannerAd> LocalAdClient::CreateBanner(const std::string&,
                                                              engine::BannerSize size,
                                                              engine::BannerPosition position,
                                                              engine::BannerEvents events) {
  return std::make_unique<LocalBanner>(*world_, size, position, std::move(events),
                                       Plan(settings_, "banner", true));
}

}  // namespace platform::local
