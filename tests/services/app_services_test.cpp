// The services that start once a launch: analytics, the reminders and the banner's ad manager,
// and the app-events client's initialisation.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "platform/headless/fake_clients.h"
#include "services/analytics.h"
#include "services/fb_initialized.h"
#include "services/push.h"
#include "services/show_admob_ads.h"
#include "tests/services/service_calls.h"
#include "tests/support/game_world.h"

namespace starbore::testing {
namespace {

using Calls = std::vector<engine::ValueList>;
using engine::ValueList;

// Common fixture: a game world whose service answers are delivered by hand. The clock source reads
// now at each call, so a test moves time by assigning to it. fakes is built from game's world, so
// game must be declared before it and, as members die in reverse order, outlives it.
struct AppServicesTest : ::testing::Test {
  AppServicesTest() {
    game->SetNowSource([this] { return now; });
  }
  // Plays a service's answer, then runs one frame so that its effects are in place before the test
  // looks. A refused delivery, reported as non-empty text, is a fatal failure, but it ends only
  // this helper: the calling test carries on.
  void Deliver(const char* service, const char* callback, const ValueList& args = {}) {
    ASSERT_EQ(fakes.Deliver(service, callback, args), "") << callback;
    game.Frames(1);
  }
  Calls Of(const char* service, const char* call) { return CallsOf(game.world(), service, call); }

  // Day and month differ, and every part but the year has one digit, so a swapped order or a lost
  // leading zero shows in the expected texts.
  engine::DateTime now{2024, 3, 5, 9, 7, 3};
  GameWorld game;
  platform::headless::FakeClients fakes{game.world()};
};

// --- Analytics ------------------------------------------------------------------------------

TEST_F(AppServicesTest, AnalyticsStartsAfterTheCheckWithAnIdentifierMadeOnce) {
  // Two passes over the same preferences act as two launches. The index doubles as the number of
  // identifiers sent so far: none before the first answer, one before the second.
  for (int launch = 0; launch < 2; ++launch) {
    auto& analytics = game->CreateObject("Analytics").AddComponent<Analytics>();
    analytics.signUpMethod = "game_services";
    game.Frames(1);
    EXPECT_EQ(CountCalls(game.world(), "analytics", "set_user_id"), launch);
    Deliver("analytics", "dependencies_checked", {"available"});
    game->Destroy(analytics.object());
    // The clock moves on; the identifier of the first start stays.
    now = now.PlusSeconds(3600);
  }
  // Day, month, year, hour, minute and second, padded: 05 03 2024 09 07 03. The second pass starts
  // at 10:07:03, so an identifier made anew would end in 100703 and fail here.
  EXPECT_EQ(game.prefs().GetString("idPlayer"), "05032024090703");
  EXPECT_EQ(Of("analytics", "set_user_id"), (Calls{{"05032024090703"}, {"05032024090703"}}));
  EXPECT_EQ(Of("analytics", "set_collection_enabled"), (Calls{{true}, {true}}));
  EXPECT_EQ(Of("analytics", "set_user_property"),
            (Calls{{"sign_up_method", "game_services"}, {"sign_up_method", "game_services"}}));
  EXPECT_EQ(Of("analytics", "set_session_timeout"), (Calls{{1800}, {1800}}));
}

TEST_F(AppServicesTest, AnUnavailableClientOrALateAnswerChangesNothing) {
  game->CreateObject("Analytics").AddComponent<Analytics>();
  game.Frames(1);
  // The first object is refused while alive; the second asks and is destroyed before its answer
  // comes. Neither path may send or store an identifier.
  Deliver("analytics", "dependencies_checked", {"unavailable"});
  auto& late = game->CreateObject("Analytics").AddComponent<Analytics>();
  game.Frames(1);
  game->Destroy(late.object());
  game.Frames(1);
  Deliver("analytics", "dependencies_checked", {"available"});
  EXPECT_EQ(CountCalls(game.world(), "analytics", "set_user_id"), 0);
  EXPECT_EQ(game.prefs().GetString("idPlayer"), "");
}

TEST_F(AppServicesTest, TheUserIdentifierIsOneReadingOfTheClock) {
  // Read part by part across the change of day this would give a time that never was.
  int reads = 0;
  // Only the first reading gives the last second of 2024. Taking the day from it and the rest from
  // a second reading would give 31012025000000. The test also fails if something else reads the
  // clock before the identifier is made.
  game->SetNowSource([&] {
    ++reads;
    return reads == 1 ? engine::DateTime{2024, 12, 31, 23, 59, 59}
                      : engine::DateTime{2025, 1, 1, 0, 0, 0};
  });
  game->CreateObject("Analytics").AddComponent<Analytics>();
  game.Frames(1);
  Deliver("analytics", "dependencies_checked", {"available"});
  EXPECT_EQ(game.prefs().GetString("idPlayer"), "31122024235959");
}

TEST_F(AppServicesTest, AnalyticsOperationsSendTheirEventsAsNamed) {
  auto& analytics = game->CreateObject("Analytics").AddComponent<Analytics>();
  // No frame has run and no dependency answer has come, so these events must go out without
  // waiting for the availability check.
  analytics.AnalyticsLogin();
  analytics.AnalyticsProgress();
  analytics.AnalyticsScore();
  analytics.AnalyticsGroupJoin();
  analytics.AnalyticsLevelUp();
  analytics.ResetAnalyticsData();
  // The long decimals are the floats 0.4 and 3.14 widened to double; the short forms would be
  // different doubles.
  EXPECT_EQ(
      Of("analytics", "log_event"),
      (Calls{{"login"},
             {"progress", "percent", 0.4000000059604645},
             {"post_score", "score", 42},
             {"join_group", "group_id", "spoon_welders"},
             {"level_up", "level", 5, "character", "mrspoon", "hit_accuracy", 3.140000104904175}}));
  EXPECT_EQ(CountCalls(game.world(), "analytics", "reset_data"), 1);

  std::vector<std::string> ids;
  analytics.DisplayAnalyticsInstanceId([&](const std::string& id) { ids.push_back(id); });
  Deliver("analytics", "instance_id", {"abc"});
  // This request is still open when its object goes, so the answer that follows must not reach the
  // callback.
  analytics.DisplayAnalyticsInstanceId([&](const std::string& id) { ids.push_back(id); });
  game->Destroy(analytics.object());
  game.Frames(1);
  Deliver("analytics", "instance_id", {"late"});
  EXPECT_EQ(ids, std::vector<std::string>{"abc"});
}

// --- App events -----------------------------------------------------------------------------

// A client that reports one initialisation as finished twice.
class TwiceFinishingAppEvents final : public engine::AppEventsClient {
 public:
  bool IsInitialized() const override { return initialized; }
  void Initialize(std::function<void()> done, std::function<void(bool)>) override {
    initialized = true;
    world->Post(done);
    world->Post(done);
  }
  void ActivateApp() override { ++activations; }
  void LogAppEvent(const std::string&, std::optional<double>,
                   const std::vector<engine::EventParameter>&) override {}

  // Not owned. It is null until the test sets it, which must happen before FBInitialized is
  // created, since Initialize posts through it.
  engine::World* world = nullptr;
  bool initialized = false;
  int activations = 0;
};

TEST_F(AppServicesTest, EachInitialisationActivatesTheAppAtMostOnce) {
  TwiceFinishingAppEvents client;
  client.world = &game.world();
  game->clients().SetAppEvents(&client);
  game->CreateObject("FBInitialized").AddComponent<FBInitialized>();
  game.Frames(2);
  EXPECT_EQ(client.activations, 1);
  // The client is a local and dies with this test body, while the game lives on in the fixture, so
  // the fake goes back in before the pointer would dangle.
  game->clients().SetAppEvents(&fakes.app_events());
}

// --- Reminders ------------------------------------------------------------------------------

struct PushCase {
  const char* name;
  std::vector<std::pair<int, const char*>> statuses;  // the scheduler's table before the start
  Calls expected;                                     // schedule, update and cancel calls, in order
  // What idPush_0 and idPush_1 hold after the start: the old 3 or 4 where a reminder was updated,
  // or a number from 10 up where it was scheduled afresh.
  int first_id, second_id;
};

// GoogleTest finds this overload by argument type and prints the case's name in its messages
// instead of the struct's bytes.
void PrintTo(const PushCase& c, std::ostream* os) {
  *os << c.name;
}

class PushTest : public AppServicesTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(PushTest, EachStartMovesTheRemindersTo22And48HoursAhead) {
  const PushCase& c = GetParam();
  game.prefs().SetString("Language", "ENG");
  // Identifiers as an earlier launch would leave them. NeverScheduled has them too, so there it is
  // the empty status table that must lead to new reminders.
  game.prefs().SetInt("idPush_0", 3);
  game.prefs().SetInt("idPush_1", 4);
  ValueList table;
  for (const auto& [id, status] : c.statuses)
    table.push_back(ValueList{id, status});
  // New reminders are numbered from 10, well away from the stored 3 and 4, so a kept identifier
  // can't pass for a new one.
  ASSERT_EQ(fakes.SetState("notifications", {{"statuses", table}, {"next_id", 10}}), "");
  game->CreateObject("Push").AddComponent<Push>();
  game.Frames(1);

  EXPECT_EQ(Of("notifications", "register_channel"),
            (Calls{{"channel_id", "Default Channel", "Generic notifications", 4, false, false,
                    false, false, ValueList{}, 0}}));
  // CallsOf picks out one operation at a time, which hides how different operations follow one
  // another. Walking the journal once keeps their order, and each call gets its operation's name
  // in front to match the expected lists.
  Calls moves;
  for (const engine::JournalEvent& e : game->journal().events()) {
    if (e.kind == engine::JournalEvent::Kind::kService && e.text == "notifications" &&
        (e.detail == "schedule" || e.detail == "update" || e.detail == "cancel")) {
      ValueList call = e.args;
      call.insert(call.begin(), e.detail);
      moves.push_back(call);
    }
  }
  EXPECT_EQ(moves, c.expected);
  EXPECT_EQ(game.prefs().GetInt("idPush_0"), c.first_id);
  EXPECT_EQ(game.prefs().GetInt("idPush_1"), c.second_id);
}

const char* kTitle = "Kolvaro is waiting for you!";
const char* kBonus = "Don't forget to come into the game and pick up your bonus";
const char* kSixty = "Can you pass all 60 checkpoints?";

// From the fixture's 2024-03-05 09:07:03, 22 hours on is 03-06 07:07:03 and 48 hours on is 03-07
// 09:07:03. A reminder still waiting is updated in place; a delivered one is cancelled and
// scheduled anew. In the last case only the second is new, so it takes 10.
INSTANTIATE_TEST_SUITE_P(
    Statuses, PushTest,
    ::testing::Values(
        PushCase{
            "NeverScheduled",
            {},
            {{"schedule", kTitle, kBonus, "icon_0", "icon_0", "2024-03-06T07:07:03", "channel_id"},
             {"schedule", kTitle, kSixty, "icon_0", "icon_0", "2024-03-07T09:07:03", "channel_id"}},
            10,
            11},
        PushCase{
            "StillScheduled",
            {{3, "scheduled"}, {4, "scheduled"}},
            {{"update", 3, kTitle, kBonus, "icon_0", "icon_0", "2024-03-06T07:07:03", "channel_id"},
             {"update", 4, kTitle, kSixty, "icon_0", "icon_0", "2024-03-07T09:07:03",
              "channel_id"}},
            3,
            4},
        PushCase{
            "SecondDelivered",
            {{3, "scheduled"}, {4, "delivered"}},
            {{"update", 3, kTitle, kBonus, "icon_0", "icon_0", "2024-03-06T07:07:03", "channel_id"},
             {"cancel", 4},
             {"schedule", kTitle, kSixty, "icon_0", "icon_0", "2024-03-07T09:07:03", "channel_id"}},
            3,
            10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppServicesTest, RemindersAreOnlyWhereThereIsAScheduler) {
  for (engine::RuntimePlatform platform :
       {engine::RuntimePlatform::kIPhone, engine::RuntimePlatform::kWeb}) {
    game->application().SetPlatform(platform);
    game->CreateObject("Push").AddComponent<Push>();
    game.Frames(1);
  }
  EXPECT_EQ(CountCalls(game.world(), "notifications", "register_channel"), 0);
  EXPECT_EQ(game.prefs().GetInt("idPush_0"), 0);
  // The desktop round shows that the zeros above come from the platform and not from the setup.
  // Exactly two calls also means that the Push objects left from the earlier rounds add none.
  game->application().SetPlatform(engine::RuntimePlatform::kDesktop);
  game->CreateObject("Push").AddComponent<Push>();
  game.Frames(1);
  EXPECT_EQ(CountCalls(game.world(), "notifications", "schedule"), 2);
}

// --- The banner's ad manager ----------------------------------------------------------------

struct AdManagerTest : AppServicesTest {
  // Gives the manager nine distinct unit names, so a name in the journal tells which field was
  // read. The fields are set before time runs; the 0.2 seconds then let the component start and
  // make its requests. The world keeps the object, so the reference holds until a test destroys
  // it.
  ShowAdMobADS& Place(bool start_show = true, bool test_mode = false) {
    auto& ads = game->CreateObject("ShowAdMobADS").AddComponent<ShowAdMobADS>();
    ads.InterstitialID = "int-android";
    ads.RewardedID = "rew-android";
    ads.BanerID = "ban-android";
    ads.IOSInterstitialID = "int-ios";
    ads.IOSRewardedID = "rew-ios";
    ads.IOSBanerID = "ban-ios";
    ads.TestInterstitialID = "int-test";
    ads.TestRewardedID = "rew-test";
    ads.TestBanerID = "ban-test";
    ads.StartShowBaner = start_show;
    ads.TestMode = test_mode;
    ads.fadeToGame = [this] { ++fades; };
    game.Seconds(0.2);
    return ads;
  }
  int fades = 0;
};

TEST_F(AdManagerTest, StaticOperationsBeforeAnyAdvertDoNothing) {
  ShowAdMobADS::ShowHideBanner(true);
  EXPECT_FALSE(ShowAdMobADS::CheckLoadingAds(0));
  EXPECT_FALSE(ShowAdMobADS::ShowAds(1));
  ShowAdMobADS::RequestInterstitialInterstitial();
  ShowAdMobADS::RequestInterstitialReward();
  EXPECT_EQ(CountCalls(game.world(), "ads", "create_interstitial"), 0);
}

struct UnitCase {
  const char* name;
  engine::RuntimePlatform platform;
  bool test_mode;
  std::vector<std::string> units;  // interstitial, rewarded, banner; empty: none made
};

void PrintTo(const UnitCase& c, std::ostream* os) {
  *os << c.name;
}

class AdUnitTest : public AdManagerTest, public ::testing::WithParamInterface<UnitCase> {};

TEST_P(AdUnitTest, UnitsComeFromThePlatformOrTestMode) {
  const UnitCase& c = GetParam();
  game->application().SetPlatform(c.platform);
  Place(true, c.test_mode);
  std::vector<std::string> units;
  // The fixed order gives one list to compare position by position. The unit is the first argument
  // of each creation call, and a kind made twice would lengthen the list and fail.
  for (const char* call : {"create_interstitial", "create_rewarded", "create_banner"}) {
    for (const ValueList& args : Of("ads", call))
      units.push_back(*args[0].As<std::string>());
  }
  EXPECT_EQ(units, c.units);
  EXPECT_EQ(CountCalls(game.world(), "ads", "initialize"), 1);
}

// Test mode overrides the platform's own units, and the desktop gets the test units even with test
// mode off.
INSTANTIATE_TEST_SUITE_P(Platforms, AdUnitTest,
                         ::testing::Values(UnitCase{"Android",
                                                    engine::RuntimePlatform::kAndroid,
                                                    false,
                                                    {"int-android", "rew-android", "ban-android"}},
                                           UnitCase{"IPhone",
                                                    engine::RuntimePlatform::kIPhone,
                                                    false,
                                                    {"int-ios", "rew-ios", "ban-ios"}},
                                           UnitCase{"AndroidTestMode",
                                                    engine::RuntimePlatform::kAndroid,
                                                    true,
                                                    {"int-test", "rew-test", "ban-test"}},
                                           UnitCase{"IPhoneTestMode",
                                                    engine::RuntimePlatform::kIPhone,
                                                    true,
                                                    {"int-test", "rew-test", "ban-test"}},
                                           UnitCase{"Desktop",
                                                    engine::RuntimePlatform::kDesktop,
                                                    false,
                                                    {"int-test", "rew-test", "ban-test"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdManagerTest, ARewardWritesHealthAndFadesToTheRunAndAClosedAdvertIsAskedForAgain) {
  Place();
  // Nothing has been reported as loaded yet, so there is nothing to show. Kind 1 is the rewarded
  // video, kind 0 the interstitial.
  EXPECT_FALSE(ShowAdMobADS::ShowAds(static_cast<int>(typeADS::RewardVideo)));
  Deliver("ads", "rewarded_loaded");
  EXPECT_TRUE(ShowAdMobADS::CheckLoadingAds(1));
  EXPECT_TRUE(ShowAdMobADS::ShowAds(1));
  EXPECT_FALSE(ShowAdMobADS::ShowAds(5)) << "no kind of advert";
  Deliver("ads", "user_earned_reward");
  EXPECT_EQ(game.prefs().GetInt("Health"), 1);
  EXPECT_EQ(fades, 1);
  // Closing the rewarded video asks for the next one but does not fade, as the reward already did.
  // That is why fades is 2 and not 3 once the interstitial closes.
  Deliver("ads", "rewarded_closed");
  EXPECT_EQ(CountCalls(game.world(), "ads", "create_rewarded"), 2);

  Deliver("ads", "interstitial_loaded");
  EXPECT_TRUE(ShowAdMobADS::ShowAds(0));
  Deliver("ads", "interstitial_closed");
  EXPECT_EQ(fades, 2);
  EXPECT_EQ(CountCalls(game.world(), "ads", "destroy_interstitial"), 1);
  EXPECT_EQ(CountCalls(game.world(), "ads", "create_interstitial"), 2);
}

TEST_F(AdManagerTest, AHiddenStartBannerGoesOnceLoadedAndComesBackOnRequest) {
  Place(false);
  // With StartShowBaner off the banner is still created and loaded, then hidden, so a later
  // request can bring it back.
  Deliver("ads", "banner_loaded");
  EXPECT_EQ(CountCalls(game.world(), "ads", "hide_banner"), 1);
  ShowAdMobADS::ShowHideBanner(true);
  EXPECT_EQ(CountCalls(game.world(), "ads", "show_banner"), 1);
}

TEST_F(AdManagerTest, ASecondManagerLeavesNoOrphanedBanner) {
  ShowAdMobADS& first = Place();
  Place();
  EXPECT_EQ(CountCalls(game.world(), "ads", "create_banner"), 2);
  EXPECT_EQ(CountCalls(game.world(), "ads", "destroy_banner"), 1);
  // Events of the replaced adverts never reach the first manager.
  game->Destroy(first.object());
  game.Frames(1);
  Deliver("ads", "banner_loaded");
  EXPECT_EQ(CountCalls(game.world(), "ads", "hide_banner"), 0);
}

TEST_F(AdManagerTest, WithoutABannerUnitNoBannerIsMadeAndShowingItDoesNothing) {
  // Built by hand because Place fills in every unit. A kind whose unit is left unset must cause no
  // creation call, and showing the missing banner must not reach the client.
  auto& ads = game->CreateObject("ShowAdMobADS").AddComponent<ShowAdMobADS>();
  ads.InterstitialID = "int-android";
  game.Seconds(0.2);
  ShowAdMobADS::ShowHideBanner(true);
  EXPECT_EQ(CountCalls(game.world(), "ads", "create_banner"), 0);
  EXPECT_EQ(CountCalls(game.world(), "ads", "create_rewarded"), 0);
  EXPECT_EQ(CountCalls(game.world(), "ads", "show_banner"), 0);
}

}  // namespace
}  // namespace starbore::testing
