/*
 * Drives the fake service clients from both ends: as the game does, through the client interfaces
 * of the world, and as a test script does, by setting a fake's state or delivering a callback by
 * name. A call is checked by reading the world's journal back. An answer is checked by what its
 * handler appended to a list, which normally stays as it was until the test runs one more frame.
 * State changes made by a delivery can show before that frame, so many checks sit deliberately on
 * either side of the step. Setting state and delivering both report a refusal as text, and the
 * bad-input tests look for part of that text.
 */
#include "platform/headless/fake_clients.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/test_world.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

// One journal entry as the tests compare it: a service call, or a log line (service "log").
struct Entry {
  std::string service;
  std::string call;
  ValueList args;
  friend bool operator==(const Entry&, const Entry&) = default;
};

// A list value. Braces alone are ambiguous for a single list inside a list: GCC nests it, Clang
// copies it, so nested lists in tests are always built through this.
Value List(std::initializer_list<Value> items) {
  return Value(ValueList(items));
}

// Gives a value as text for failure messages by trying one kind after another; As yields a null
// pointer when the value holds a different kind. Lists recurse, so List({List({5, "delivered"})})
// reads [[5, "delivered"]]. A kind with no branch here falls through to its bare kind name.
std::string Describe(const Value& v) {
  if (v.IsNull())
    return "null";
  if (const bool* b = v.As<bool>())
    return *b ? "true" : "false";
  if (const std::int64_t* i = v.As<std::int64_t>())
    return std::to_string(*i);
  // The trailing f keeps doubles apart from integers in a failure message: 2.5 prints as
  // 2.500000f.
  if (const double* d = v.As<double>())
    return std::to_string(*d) + "f";
  if (const std::string* s = v.As<std::string>())
    return "\"" + *s + "\"";
  if (const ValueList* list = v.As<ValueList>()) {
    // The opening bracket makes the length 1 before the first element, which is how the loop knows
    // when to leave out the comma.
    std::string out = "[";
    for (const Value& e : *list)
      out += (out.size() > 1 ? ", " : "") + Describe(e);
    return out + "]";
  }
  return v.KindName();
}

// GoogleTest finds this by argument-dependent lookup when it prints an Entry, so it has to stay in
// the same namespace as the type. A banner creation reads ads.create_banner("ca-ban",
// "full_width", "bottom").
void PrintTo(const Entry& e, std::ostream* os) {
  *os << e.service << "." << e.call << "(";
  for (std::size_t i = 0; i < e.args.size(); ++i)
    *os << (i ? ", " : "") << Describe(e.args[i]);
  *os << ")";
}

// GoogleTest builds a new fixture for each test, so state, waiting requests, journal and heard
// answers never carry over from one test to the next.
class FakeClientsTest : public ::testing::Test {
 protected:
  // Rebuilds the list from the world's events on each call. A service event carries the service in
  // its text and the call in its detail, while a log event has its whole line in the text, which
  // lands in the call field. Other kinds of event are skipped, so they cannot upset a comparison.
  std::vector<Entry> Journal() {
    std::vector<Entry> entries;
    for (const JournalEvent& e : world_->journal().events()) {
      if (e.kind == JournalEvent::Kind::kService)
        entries.push_back({e.text, e.detail, e.args});
      else if (e.kind == JournalEvent::Kind::kLog)
        entries.push_back({"log", e.text, {}});
    }
    return entries;
  }
  Clients& clients() { return world_->clients(); }
  // Runs one frame, which is when posted answers reach their handlers.
  void Step() { world_.Frames(1); }

  testing::TestWorld world_;
  // Must stay below world_: members are built in declaration order and destroyed in reverse, so
  // the fakes attach to a world that exists and leave before it goes.
  platform::headless::FakeClients fakes_{world_.world()};
  // What the handlers reported, in the order they ran.
  std::vector<std::string> heard_;
};

// Fixes everything but the text and the day. Day 5 becomes 2024-03-05T09:07:03 in the journal, so
// the one-digit month, day, hour, minute and second also check the zero padding.
Notification Reminder(std::string text, int day) {
  return {"Kolvaro", std::move(text), "icon_0", "icon_0", DateTime{2024, 3, day, 9, 7, 3}};
}

// Every call of every client, each after a log line: the journal holds them all in that order,
// arguments in the order the game passed them, each with its own kind.
TEST_F(FakeClientsTest, RecordsEveryCallInOrderBetweenLogLines) {
  // The adverts live outside the table because one row creates an advert, later rows use it and
  // another releases it. The rows capture these pointers by reference; they are still null while
  // the table is being built.
  std::unique_ptr<InterstitialAd> interstitial;
  std::unique_ptr<RewardedAd> rewarded;
  std::unique_ptr<BannerAd> banner;
  // The journal spells this out field by field: kHigh is recorded as 4 and kPrivate as 0, with the
  // four flags and the empty list between them in declaration order.
  NotificationChannel channel{"channel_id",
                              "Default Channel",
                              "Generic notifications",
                              NotificationImportance::kHigh,
                              false,
                              false,
                              false,
                              false,
                              {},
                              LockScreenVisibility::kPrivate};
  struct Row {
    std::function<void()> call;
    Entry expected;
  };
  // Building the table calls no client; the loop below does, so the order of rows matters wherever
  // one depends on an earlier one. Some values are picked to expose a lossy conversion: a score of
  // 1 << 40 (1099511627776) does not fit in 32 bits, and a timeout of 30 minutes has to come out
  // as 1800 seconds.
  const std::vector<Row> rows = {
      {[&] { clients().ads().Initialize({}); }, {"ads", "initialize", {}}},
      {[&] { interstitial = clients().ads().CreateInterstitial("ca-int", {}); },
       {"ads", "create_interstitial", {"ca-int"}}},
      {[&] { interstitial->Load(); }, {"ads", "load_interstitial", {"ca-int"}}},
      {[&] { interstitial->IsLoaded(); }, {"ads", "is_interstitial_loaded", {"ca-int"}}},
      {[&] { interstitial->Show(); }, {"ads", "show_interstitial", {"ca-int"}}},
      {[&] { interstitial.reset(); }, {"ads", "destroy_interstitial", {"ca-int"}}},
      {[&] { rewarded = clients().ads().CreateRewarded("ca-rew", {}); },
       {"ads", "create_rewarded", {"ca-rew"}}},
      {[&] { rewarded->Load(); }, {"ads", "load_rewarded", {"ca-rew"}}},
      {[&] { rewarded->IsLoaded(); }, {"ads", "is_rewarded_loaded", {"ca-rew"}}},
      {[&] { rewarded->Show(); }, {"ads", "show_rewarded", {"ca-rew"}}},
      {[&] { rewarded.reset(); }, {"ads", "destroy_rewarded", {"ca-rew"}}},
      {[&] {
         // Size and position are journalled as words, not as enum numbers, unlike the importance
         // of a notification channel.
         banner = clients().ads().CreateBanner("ca-ban", BannerSize::kFullWidth,
                                               BannerPosition::kBottom, {});
       },
       {"ads", "create_banner", {"ca-ban", "full_width", "bottom"}}},
      {[&] { banner->Load(); }, {"ads", "load_banner", {"ca-ban"}}},
      {[&] { banner->Hide(); }, {"ads", "hide_banner", {"ca-ban"}}},
      {[&] { banner->Show(); }, {"ads", "show_banner", {"ca-ban"}}},
      {[&] { banner.reset(); }, {"ads", "destroy_banner", {"ca-ban"}}},

      {[&] { clients().games().SetDebugLogging(true); }, {"games", "set_debug_logging", {true}}},
      {[&] { clients().games().Activate(); }, {"games", "activate", {}}},
      {[&] { clients().games().Authenticate(SignInPrompt::kOnce, {}); },
       {"games", "authenticate", {"once"}}},
      {[&] { clients().games().IsAuthenticated(); }, {"games", "is_authenticated", {}}},
      {[&] { clients().games().DisplayName(); }, {"games", "display_name", {}}},
      {[&] {
         // The enums become words here too, and kCentredOnPlayer is written player_centred, so the
         // journal's word cannot be worked out from the enumerator's name alone.
         clients().games().LoadScores("board", ScoreStart::kCentredOnPlayer, 1,
                                      ScoreCollection::kPublic, ScoreTimeSpan::kAllTime, {});
       },
       {"games", "load_scores", {"board", "player_centred", 1, "public", "all_time"}}},
      {[&] { clients().games().LoadMoreScores("page-2", 3, {}); },
       {"games", "load_more_scores", {"page-2", 3}}},
      {[&] {
         // The ids stay together as one list argument. Spread out as two strings they would not
         // match the expected entry.
         clients().games().LoadUsers({"u1", "u2"}, {});
       },
       {"games", "load_users", {List({"u1", "u2"})}}},
      {[&] { clients().games().ReportScore("board", std::int64_t{1} << 40, {}); },
       {"games", "report_score", {"board", std::int64_t{1} << 40}}},
      {[&] { clients().games().ShowLeaderboard("board"); },
       {"games", "show_leaderboard", {"board"}}},

      {[&] { clients().analytics().CheckDependencies({}); },
       {"analytics", "check_dependencies", {}}},
      {[&] { clients().analytics().SetCollectionEnabled(true); },
       {"analytics", "set_collection_enabled", {true}}},
      {[&] { clients().analytics().SetUserProperty(AnalyticsNames::kSignUpMethod, "email"); },
       {"analytics", "set_user_property", {"sign_up_method", "email"}}},
      {[&] { clients().analytics().SetUserId("05032024090703"); },
       {"analytics", "set_user_id", {"05032024090703"}}},
      {[&] { clients().analytics().SetSessionTimeout(std::chrono::minutes(30)); },
       {"analytics", "set_session_timeout", {1800}}},
      {[&] { clients().analytics().LogEvent("ad_interstitial", {}); },
       {"analytics", "log_event", {"ad_interstitial"}}},
      {[&] {
         // Event parameters, in contrast, are flattened into name and value pairs after the event
         // name. The float is widened to a double, and since 3.14f is not exactly 3.14 the
         // expected value is double{3.14f} and not a plain 3.14.
         clients().analytics().LogEvent(
             AnalyticsNames::kLevelUp,
             {{AnalyticsNames::kLevel, 5}, {"character", "mrspoon"}, {"hit_accuracy", 3.14f}});
       },
       {"analytics",
        "log_event",
        {"level_up", "level", 5, "character", "mrspoon", "hit_accuracy", double{3.14f}}}},
      {[&] { clients().analytics().ResetData(); }, {"analytics", "reset_data", {}}},
      {[&] { clients().analytics().GetInstanceId({}); }, {"analytics", "get_instance_id", {}}},

      {[&] { clients().app_events().IsInitialized(); }, {"appevents", "is_initialized", {}}},
      {[&] { clients().app_events().Initialize({}, {}); }, {"appevents", "initialize", {}}},
      {[&] { clients().app_events().ActivateApp(); }, {"appevents", "activate_app", {}}},
      {[&] {
         // A missing amount is journalled as a null value rather than dropped, so the parameters
         // start at the third argument whether or not there is an amount.
         clients().app_events().LogAppEvent("fb_mobile_tutorial_completion", std::nullopt,
                                            {{"fb_content_id", "end_game"}, {"fb_success", "7"}});
       },
       {"appevents",
        "log_app_event",
        {"fb_mobile_tutorial_completion", Value(), "fb_content_id", "end_game", "fb_success",
         "7"}}},
      {[&] { clients().app_events().LogAppEvent("purchase", 2.5, {}); },
       {"appevents", "log_app_event", {"purchase", 2.5}}},

      {[&] { clients().share().Share("I reached 17", "https://store/app", {}); },
       {"share", "share", {"I reached 17", "https://store/app"}}},

      {[&] { clients().notifications().RegisterChannel(channel); },
       {"notifications",
        "register_channel",
        {"channel_id", "Default Channel", "Generic notifications", 4, false, false, false, false,
         ValueList{}, 0}}},
      {[&] { clients().notifications().Status(3); }, {"notifications", "status", {3}}},
      {[&] { clients().notifications().Schedule(Reminder("Come back", 5), "channel_id"); },
       {"notifications",
        "schedule",
        {"Kolvaro", "Come back", "icon_0", "icon_0", "2024-03-05T09:07:03", "channel_id"}}},
      {[&] { clients().notifications().Update(1, Reminder("Again", 6), "channel_id"); },
       {"notifications",
        "update",
        {1, "Kolvaro", "Again", "icon_0", "icon_0", "2024-03-06T09:07:03", "channel_id"}}},
      {[&] { clients().notifications().Cancel(1); }, {"notifications", "cancel", {1}}},

      {[&] { clients().vibrator().LookUp(); }, {"vibrator", "get_system_service", {"vibrator"}}},
      {[&] { clients().vibrator().HasVibrator(); }, {"vibrator", "has_vibrator", {}}},
      {[&] { clients().vibrator().Vibrate(25); }, {"vibrator", "vibrate", {25}}},
  };

  // Two entries are expected for each row, the log line and then the call. Because the whole
  // journal is compared, a call that recorded nothing, recorded twice or caused a further recorded
  // call would fail the test.
  std::vector<Entry> expected;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Written before the call, so a late or early entry shows up on the wrong side of its row's
    // line.
    world_->log().Write("row " + std::to_string(i));
    rows[i].call();
    expected.push_back({"log", "row " + std::to_string(i), {}});
    expected.push_back(rows[i].expected);
  }
  EXPECT_EQ(Journal(), expected);
}

// Reads the answers a new set of fakes gives, changes the state and reads again through the same
// clients and adverts.
TEST_F(FakeClientsTest, StateSetsWhatTheClientsAnswer) {
  auto interstitial = clients().ads().CreateInterstitial("i", {});
  auto rewarded = clients().ads().CreateRewarded("r", {});
  EXPECT_FALSE(interstitial->IsLoaded());
  EXPECT_FALSE(clients().games().IsAuthenticated());
  EXPECT_EQ(clients().games().DisplayName(), "");  // nobody signed in: no name
  // The vibrator starts out present, whereas the load, sign-in and initialised switches start out
  // false.
  EXPECT_TRUE(clients().vibrator().HasVibrator());

  // Asserted rather than expected, because the checks further down mean nothing if a change was
  // refused.
  ASSERT_EQ(fakes_.SetState("ads", {{"interstitial_loaded", true}}), "");
  ASSERT_EQ(fakes_.SetState("games", {{"signed_in", true}, {"display_name", "Ann"}}), "");
  ASSERT_EQ(fakes_.SetState("vibrator", {{"present", false}}), "");
  ASSERT_EQ(fakes_.SetState("appevents", {{"initialized", true}}), "");
  // Each status is a pair of id and status word, and next_id is the number the next scheduled
  // reminder will get.
  ASSERT_EQ(fakes_.SetState("notifications",
                            {{"statuses", List({List({5, "delivered"})})}, {"next_id", 9}}),
            "");

  // This advert was made before the switch was set, so its answer follows the current state and
  // not the state at creation.
  EXPECT_TRUE(interstitial->IsLoaded());
  EXPECT_FALSE(rewarded->IsLoaded());  // each format has its own switch
  EXPECT_TRUE(clients().games().IsAuthenticated());
  EXPECT_EQ(clients().games().DisplayName(), "Ann");
  EXPECT_FALSE(clients().vibrator().HasVibrator());
  EXPECT_TRUE(clients().app_events().IsInitialized());

  // An id with no entry in the statuses answers kUnknown, as 6 does here and as 5 does once it is
  // cancelled.
  NotificationClient& n = clients().notifications();
  EXPECT_EQ(n.Status(5), NotificationStatus::kDelivered);
  EXPECT_EQ(n.Status(6), NotificationStatus::kUnknown);
  // Scheduling takes next_id as the id, 9 here, and moves it on to 10.
  const int id = n.Schedule(Reminder("hi", 1), "channel_id");
  EXPECT_EQ(id, 9);
  EXPECT_EQ(n.Status(9), NotificationStatus::kScheduled);
  // An update keeps the id and its scheduled status and uses up no new id, which is why next_id
  // still reads 10 at the end.
  n.Update(9, Reminder("moved", 2), "channel_id");
  EXPECT_EQ(n.Status(9), NotificationStatus::kScheduled);
  // Cancelling removes the entry altogether, even for a reminder already delivered, so the final
  // list holds just the pair for 9.
  n.Cancel(5);
  EXPECT_EQ(n.Status(5), NotificationStatus::kUnknown);
  EXPECT_EQ(fakes_.notifications().State("statuses"), List({List({9, "scheduled"})}));
  EXPECT_EQ(fakes_.notifications().State("next_id"), Value(10));
}

// A refused change must leave the state as it was, including the valid keys that came along with
// the bad one.
TEST_F(FakeClientsTest, BadStateChangesAreRefusedWhole) {
  struct Case {
    std::string service;
    std::map<std::string, Value> changes;
    // Part of the expected message, not the whole of it.
    std::string error;
  };
  // The first case pairs a valid key with an unknown one. The score [10, "u1"] is refused for its
  // shape, where a row of value, user id and rank such as [40, "u7", 7] is accepted elsewhere in
  // these tests. "shown" is not among the status words.
  const std::vector<Case> cases = {
      {"ads", {{"interstitial_loaded", true}, {"bogus", 1}}, "unknown state \"bogus\""},
      {"ads", {{"interstitial_loaded", "yes"}}, "takes a bool, not a string"},
      {"games", {{"scores", List({List({10, "u1"})})}}, "each score is a list"},
      {"notifications", {{"statuses", List({List({1, "shown"})})}}, "each entry is a list"},
      {"bank", {{"fail", true}}, "unknown service \"bank\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.service);
    EXPECT_THAT(fakes_.SetState(c.service, c.changes), HasSubstr(c.error));
  }
  // The first case asked for true here, so false shows that its valid half was not applied either.
  EXPECT_EQ(fakes_.ads().State("interstitial_loaded"), Value(false));
  EXPECT_EQ(fakes_.games().State("scores"), Value(ValueList{}));
}

// Told to fail, each client reports failure through its own channel, at the next frame like any
// answer: failure events for adverts, false or empty answers, an error on the share sheet, a
// refused schedule.
TEST_F(FakeClientsTest, FailingClientsReportFailureTheirOwnWay) {
  // Streaming the name tells which service refused the change, as the assertion's own text would
  // be the same for each.
  for (const char* service : {"ads", "games", "analytics", "appevents", "share", "notifications"})
    ASSERT_EQ(fakes_.SetState(service, {{"fail", true}}), "") << service;
  // Sets the loaded switch while the client is failing. The advert must still say it is not
  // loaded, so failing wins over the switch. The message is the text the advert failure handlers
  // should receive.
  ASSERT_EQ(fakes_.SetState("ads", {{"interstitial_loaded", true}, {"fail_message", "offline"}}),
            "");

  auto note = [this](std::string what) { heard_.push_back(std::move(what)); };
  auto interstitial = clients().ads().CreateInterstitial(
      "i", {.failed_to_load = [&](const std::string& m) { note("interstitial failed: " + m); }});
  // Loading and showing fail through separate handlers, so the two messages differ although the
  // reason is the same.
  auto rewarded = clients().ads().CreateRewarded(
      "r", {.failed_to_load = [&](const std::string& m) { note("rewarded failed: " + m); },
            .failed_to_show = [&](const std::string& m) { note("rewarded not shown: " + m); }});
  auto banner = clients().ads().CreateBanner(
      "b", BannerSize::kStandard, BannerPosition::kTop,
      {.failed_to_load = [&](const std::string& m) { note("banner failed: " + m); }});
  interstitial->Load();
  rewarded->Load();
  rewarded->Show();
  banner->Load();
  EXPECT_FALSE(interstitial->IsLoaded());

  GameServicesClient& games = clients().games();
  games.Authenticate(SignInPrompt::kOnce,
                     [&](bool ok) { note(std::string("signed in: ") + (ok ? "yes" : "no")); });
  games.LoadScores("board", ScoreStart::kTop, 3, ScoreCollection::kPublic, ScoreTimeSpan::kAllTime,
                   [&](const ScorePage& p) { note("scores: " + std::to_string(p.scores.size())); });
  // A failed page is an empty one with no next page, so a game that keeps paging while there is a
  // next page would stop here.
  games.LoadMoreScores("next", 3, [&](const ScorePage& p) {
    note("more scores: " + std::to_string(p.scores.size()) + " next '" + p.next_page + "'");
  });
  games.LoadUsers({"u1"}, [&](const std::vector<UserProfile>& users) {
    note("users: " + std::to_string(users.size()));
  });
  games.ReportScore("board", 5,
                    [&](bool ok) { note(std::string("reported: ") + (ok ? "yes" : "no")); });

  clients().analytics().CheckDependencies([&](AnalyticsStatus s) {
    note(s == AnalyticsStatus::kAvailable ? "analytics available" : "analytics unavailable");
  });
  clients().analytics().GetInstanceId(
      [&](const std::string& id) { note("instance '" + id + "'"); });
  // The completion handler takes no result and runs on failure too, so the failure can be seen
  // only by asking IsInitialized, which the handler does.
  clients().app_events().Initialize(
      [&] {
        note(std::string("app events initialised: ") +
             (clients().app_events().IsInitialized() ? "yes" : "no"));
      },
      {});
  clients().share().Share("text", "link", [&](const ShareResult& r) {
    note(std::string("share ") + ShareResultCodeName(r.code) + ": " + r.error);
  });
  // Schedule and Status answer directly, with no handler and no frame to wait for: a refused
  // reminder gets id 0, and a status query says kUnavailable rather than kUnknown.
  EXPECT_EQ(clients().notifications().Schedule(Reminder("hi", 1), "channel_id"), 0);
  EXPECT_EQ(clients().notifications().Status(1), NotificationStatus::kUnavailable);

  EXPECT_TRUE(heard_.empty()) << "answers wait for the next frame";
  Step();
  // The answers arrive in the order the requests were made, across different services as well as
  // within one.
  EXPECT_EQ(heard_, (std::vector<std::string>{
                        "interstitial failed: offline",
                        "rewarded failed: offline",
                        "rewarded not shown: offline",
                        "banner failed: offline",
                        "signed in: no",
                        "scores: 0",
                        "more scores: 0 next ''",
                        "users: 0",
                        "reported: no",
                        "analytics unavailable",
                        "instance ''",
                        "app events initialised: no",
                        "share Undetermined: share sheet unavailable",
                    }));
  // A refused reminder leaves no entry behind.
  EXPECT_EQ(fakes_.notifications().State("statuses"), Value(ValueList{}));
}

TEST_F(FakeClientsTest, DeliveredCallbacksRunAtTheNextStepWithTheirArguments) {
  auto note = [this](std::string what) { heard_.push_back(std::move(what)); };
  // Starts at a value no frame has here, so the check before the step can tell that the handler
  // has not run yet.
  long ran_in_frame = -1;
  auto rewarded = clients().ads().CreateRewarded(
      "r", {.loaded = [&] { ran_in_frame = world_->frame(); },
            .failed_to_load = [&](const std::string& m) { note("failed: " + m); },
            .earned_reward =
                [&](const std::string& type, double amount) {
                  note("reward " + type + " " + std::to_string(amount));
                },
            .closed = [&] { note("closed"); }});

  // One delivery has two effects at different times: the advert counts as loaded at once, and the
  // handler waits for the frame.
  ASSERT_EQ(fakes_.Deliver("ads", "rewarded_loaded"), "");
  EXPECT_TRUE(rewarded->IsLoaded()) << "a delivered load marks the advert loaded at once";
  EXPECT_EQ(ran_in_frame, -1);
  Step();
  EXPECT_EQ(ran_in_frame, 1);

  // The amount is given as the integer 5 and reaches the handler as a double, hence 5.000000 in
  // the expected text.
  ASSERT_EQ(fakes_.Deliver("ads", "user_earned_reward", {"coins", 5}), "");
  ASSERT_EQ(fakes_.Deliver("ads", "rewarded_closed"), "");
  ASSERT_EQ(fakes_.Deliver("ads", "rewarded_failed"), "");  // message from "fail_message"
  // The loaded state has been dropped again before the frame in which the closed and failed
  // handlers run.
  EXPECT_FALSE(rewarded->IsLoaded());
  EXPECT_TRUE(heard_.empty());
  Step();
  // No message was passed and none was set, so "No fill" is what the fake starts out with.
  EXPECT_EQ(heard_,
            (std::vector<std::string>{"reward coins 5.000000", "closed", "failed: No fill"}));
  Step();
  EXPECT_EQ(heard_.size(), 3u) << "a delivery runs once";
}

// Answers go to the waiting requests oldest first; left-out arguments come from the fake's state.
TEST_F(FakeClientsTest, DeliveriesAnswerWaitingRequestsOldestFirst) {
  auto note = [this](std::string what) { heard_.push_back(std::move(what)); };
  // Makes a handler that labels its page, so the result shows which of two waiting score requests
  // was answered. The label is captured by value because this function's parameter is gone by the
  // time the handler runs.
  auto page_note = [&](std::string query) {
    return [&, query](const ScorePage& page) {
      std::string text = query + ":";
      for (const LeaderboardScore& s : page.scores)
        text += " " + s.user_id + "=" + std::to_string(s.value) + "#" + std::to_string(s.rank);
      note(text + " next=" + page.next_page);
    };
  };
  // Every request below is left waiting before the first delivery. Two of them are score requests,
  // which is what makes the order of answering visible.
  GameServicesClient& games = clients().games();
  games.Authenticate(SignInPrompt::kOnce, [&](bool ok) { note(ok ? "signed in" : "signed out"); });
  games.LoadScores("board", ScoreStart::kTop, 3, ScoreCollection::kPublic, ScoreTimeSpan::kAllTime,
                   page_note("top"));
  games.LoadScores("board", ScoreStart::kCentredOnPlayer, 1, ScoreCollection::kPublic,
                   ScoreTimeSpan::kAllTime, page_note("player"));
  games.LoadUsers({"u7"}, [&](const std::vector<UserProfile>& users) {
    for (const UserProfile& u : users)
      note("user " + u.id + "=" + u.name);
  });
  games.ReportScore("board", 12, [&](bool ok) { note(ok ? "reported" : "not reported"); });
  clients().analytics().CheckDependencies([&](AnalyticsStatus s) {
    note(s == AnalyticsStatus::kAvailable ? "available" : "unavailable");
  });
  clients().analytics().GetInstanceId([&](const std::string& id) { note("instance " + id); });
  clients().app_events().Initialize([&] { note("app events ready"); },
                                    [&](bool shown) { note(shown ? "shown" : "hidden"); });
  clients().share().Share("t", "l", [&](const ShareResult& r) {
    note(std::string("share ") + ShareResultCodeName(r.code));
  });
  const int reminder = clients().notifications().Schedule(Reminder("hi", 1), "channel_id");

  // Set after the requests were made, so the values used are not those from request time. The rows
  // are value, user id and rank for scores, and id and name for users.
  ASSERT_EQ(fakes_.SetState("games", {{"scores", List({List({40, "u7", 7})})},
                                      {"next_page", "p2"},
                                      {"users", List({List({"u7", "Me"})})}}),
            "");
  // Without an argument a sign-in counts as successful, though this test never sets signed_in
  // itself.
  ASSERT_EQ(fakes_.Deliver("games", "sign_in_result"), "");
  // Goes to the older request, "top", with its rows given outright. The next delivery has no
  // arguments, so "player" gets the state's single row and next page: u7=40#7 next=p2.
  ASSERT_EQ(fakes_.Deliver("games", "scores_loaded",
                           {List({List({90, "a", 1}), List({80, "b", 2})}), ""}),
            "");
  ASSERT_EQ(fakes_.Deliver("games", "scores_loaded"), "");
  ASSERT_EQ(fakes_.Deliver("games", "users_loaded"), "");
  ASSERT_EQ(fakes_.Deliver("games", "score_reported", {false}), "");
  ASSERT_EQ(fakes_.Deliver("analytics", "dependencies_checked"), "");
  ASSERT_EQ(fakes_.Deliver("analytics", "instance_id", {"abc"}), "");
  ASSERT_EQ(fakes_.Deliver("appevents", "init_complete"), "");
  // Initialising left two handlers behind, one for completion and one for visibility, and each is
  // reached by its own callback name.
  ASSERT_EQ(fakes_.Deliver("appevents", "game_visibility", {false}), "");
  ASSERT_EQ(fakes_.Deliver("share", "share_completed", {"cancelled"}), "");
  ASSERT_EQ(fakes_.Deliver("notifications", "notification_delivered", {reminder}), "");
  EXPECT_TRUE(clients().games().IsAuthenticated()) << "a delivered sign-in signs in at once";
  EXPECT_TRUE(clients().app_events().IsInitialized());
  // Unlike the sign-in and the initialisation above, a delivered notification changes its status
  // in the next frame and not at once.
  EXPECT_EQ(clients().notifications().Status(reminder), NotificationStatus::kScheduled);
  EXPECT_TRUE(heard_.empty());

  Step();
  EXPECT_EQ(heard_, (std::vector<std::string>{
                        "signed in",
                        "top: a=90#1 b=80#2 next=",
                        "player: u7=40#7 next=p2",
                        "user u7=Me",
                        "not reported",
                        "available",
                        "instance abc",
                        "app events ready",
                        "hidden",
                        "share Cancelled",
                    }));
  EXPECT_EQ(clients().notifications().Status(reminder), NotificationStatus::kDelivered);
}

// A network with threads of its own raises advert events on one: the fake raises them there at once
// (the test's thread waits), and anything the game wants on its main thread it must hand over.
TEST_F(FakeClientsTest, AWorkerThreadRaisesAdvertEventsWhenAsked) {
  // Filled without a lock, which works because the test's thread waits while a handler runs on the
  // worker.
  std::vector<std::thread::id> raised_on;
  auto rewarded = clients().ads().CreateRewarded(
      "r", {.loaded = [&] { raised_on.push_back(std::this_thread::get_id()); },
            .failed_to_load =
                [&](const std::string&) { raised_on.push_back(std::this_thread::get_id()); }});
  // Failing does not block a scripted delivery: the loaded event still comes through, and only the
  // load requested by the game is answered with a failure.
  ASSERT_EQ(fakes_.SetState("ads", {{"worker_thread", true}, {"fail", true}}), "");
  ASSERT_EQ(fakes_.Deliver("ads", "rewarded_loaded"), "");
  rewarded->Load();  // a failing network answers a load on its worker too
  // An assertion, since the lines after it index both elements.
  ASSERT_EQ(raised_on.size(), 2u) << "raised at once, not at the next frame";
  EXPECT_NE(raised_on[0], std::this_thread::get_id());
  EXPECT_NE(raised_on[1], std::this_thread::get_id());

  // With the worker off again the same delivery goes back to waiting for a frame, and its handler
  // runs on the thread that steps the world.
  ASSERT_EQ(fakes_.SetState("ads", {{"worker_thread", false}}), "");
  ASSERT_EQ(fakes_.Deliver("ads", "rewarded_loaded"), "");
  Step();
  ASSERT_EQ(raised_on.size(), 3u);
  EXPECT_EQ(raised_on[2], std::this_thread::get_id());
}

TEST_F(FakeClientsTest, EventsGoToTheNewestLiveAdvertAndDieWithIt) {
  auto interstitial = clients().ads().CreateInterstitial(
      "first", {.closed = [this] { heard_.push_back("first closed"); }});
  // Accepted because the advert is alive at this point. It is released before the frame, so the
  // posted event has nobody left to go to. Once no advert is alive, the delivery itself is
  // refused.
  ASSERT_EQ(fakes_.Deliver("ads", "interstitial_closed"), "");
  interstitial.reset();
  Step();
  EXPECT_TRUE(heard_.empty()) << "an event posted to a released advert is dropped";
  EXPECT_THAT(fakes_.Deliver("ads", "interstitial_closed"), HasSubstr("no live advert"));

  // As the game does: the closed handler replaces the advert that is closing.
  std::function<void()> replace = [&] {
    heard_.push_back("closed");
    // The new advert is created first, and then the assignment releases the one whose handler is
    // still running. The handler goes on to use its captured interstitial afterwards, so the fake
    // has to keep a running handler intact until it returns. The new advert gets a copy of
    // replace, which refers back to this local variable.
    interstitial = clients().ads().CreateInterstitial("next", {.closed = replace});
    interstitial->Load();
  };
  interstitial = clients().ads().CreateInterstitial("second", {.closed = replace});
  ASSERT_EQ(fakes_.Deliver("ads", "interstitial_closed"), "");
  Step();
  // Reaches the replacement made in the previous frame, so the handler runs a second time and puts
  // another advert in its place.
  ASSERT_EQ(fakes_.Deliver("ads", "interstitial_closed"), "");
  Step();
  EXPECT_EQ(heard_, (std::vector<std::string>{"closed", "closed"}));
  // Releasing the old advert is journalled before this entry, because the assignment finishes
  // before Load is called.
  EXPECT_EQ(Journal().back(), (Entry{"ads", "load_interstitial", {"next"}}));
}

// Where several objects wait for one callback, a delivery that names one answers its request: the
// oldest of that object's, or for adverts the newest that object made.
TEST_F(FakeClientsTest, ADeliveryNamingAnObjectAnswersThatObjectsRequest) {
  Object& menu = world_->CreateObject("Menu");
  Object& run = world_->CreateObject("Run");
  // Makes the object the acting one just for the duration of the call. That is how a request comes
  // to belong to Menu or Run, and why it must be made inside the callable.
  auto as = [this](const Object& object, const std::function<void()>& call) {
    const World::ActingScope acting(world_.world(), object);
    call();
  };
  // Unlike in the other tests this returns a callable, which fits straight into a handler without
  // parameters. Handlers that take an argument have to build it and call it at once, hence the
  // extra pair of brackets.
  auto note = [this](std::string what) { return [this, what] { heard_.push_back(what); }; };
  GameServicesClient& games = clients().games();
  as(menu,
     [&] { games.Authenticate(SignInPrompt::kOnce, [&](bool) { note("menu signed in")(); }); });
  as(run, [&] { games.Authenticate(SignInPrompt::kOnce, [&](bool) { note("run signed in")(); }); });
  std::unique_ptr<InterstitialAd> menu_advert, run_advert;
  // Menu's advert is made before Run's, so a delivery that names nobody would go to Run's.
  as(menu, [&] {
    menu_advert = clients().ads().CreateInterstitial("m", {.loaded = note("menu advert")});
  });
  as(run,
     [&] { run_advert = clients().ads().CreateInterstitial("r", {.loaded = note("run advert")}); });
  as(run,
     [&] { clients().share().Share("t", "l", [&](const ShareResult&) { note("shared")(); }); });
  // Scheduled outside either object's scope, so it does not belong to Run and a delivery in Run's
  // name is refused.
  const int reminder = clients().notifications().Schedule(Reminder("hi", 1), "channel_id");

  // Menu's sign-in is older, so naming Run has to override the oldest-first order.
  ASSERT_EQ(fakes_.Deliver("games", "sign_in_result", {}, "Run"), "");
  ASSERT_EQ(fakes_.Deliver("ads", "interstitial_loaded", {}, "Menu"), "") << "not the newest";
  // The deliveries run while this array is being filled, after the two accepted above. Run's only
  // sign-in is already answered by then, so asking for it again is refused even though Menu's is
  // still waiting.
  const std::pair<std::string, std::string> refused[] = {
      {fakes_.Deliver("games", "sign_in_result", {}, "Run"), "no sign-in of \"Run\" is waiting"},
      {fakes_.Deliver("ads", "rewarded_loaded", {}, "Run"),
       "no live advert of that kind of \"Run\""},
      {fakes_.Deliver("share", "share_completed", {}, "Menu"),
       "no share sheet of \"Menu\" is open"},
      {fakes_.Deliver("notifications", "notification_delivered", {reminder}, "Run"),
       "was not scheduled by \"Run\""},
  };
  for (const auto& [error, expected] : refused)
    EXPECT_THAT(error, HasSubstr(expected));
  Step();
  // Holds just the two accepted deliveries, so the refused ones posted nothing.
  EXPECT_EQ(heard_, (std::vector<std::string>{"run signed in", "menu advert"}));

  ASSERT_EQ(fakes_.Deliver("games", "sign_in_result"), "") << "Menu's is the one left";
  // A requester's newer advert takes its older one's place; the other requester's stays.
  as(menu, [&] {
    menu_advert = clients().ads().CreateInterstitial("m2", {.loaded = note("menu's second")});
  });
  ASSERT_EQ(fakes_.Deliver("ads", "interstitial_loaded", {}, "Menu"), "");
  ASSERT_EQ(fakes_.Deliver("ads", "interstitial_loaded", {}, "Run"), "");
  ASSERT_EQ(fakes_.Deliver("share", "share_completed", {}, "Run"), "");
  // Drops the two answers already checked. The four deliveries above are still waiting for the
  // frame and are not affected.
  heard_.clear();
  Step();
  EXPECT_EQ(heard_,
            (std::vector<std::string>{"menu signed in", "menu's second", "run advert", "shared"}));
}

TEST_F(FakeClientsTest, BadDeliveriesAreErrorsAndPostNothing) {
  // A live rewarded advert and a visibility handler are in place so that the cases aimed at them
  // fail on their arguments and not for want of a receiver. No interstitial is made, which the
  // case about a missing live advert relies on.
  auto rewarded = clients().ads().CreateRewarded(
      "r", {.earned_reward = [this](const std::string&, double) { heard_.push_back("reward"); }});
  clients().app_events().Initialize({}, [this](bool) { heard_.push_back("visibility"); });
  struct Case {
    std::string service, callback;
    ValueList args;
    std::string error;
  };
  // Covers unknown names, then arguments of the wrong type, number or content, and then
  // well-formed deliveries that nothing is waiting for.
  const std::vector<Case> cases = {
      {"ads", "interstitial_shown", {}, "ads: unknown callback \"interstitial_shown\" (known: "},
      {"vibrator", "buzzed", {}, "vibrator: unknown callback \"buzzed\" (known: none)"},
      {"bank", "paid", {}, "unknown service \"bank\""},
      {"ads", "user_earned_reward", {5}, "argument \"type\" takes a string, not a int"},
      {"ads", "user_earned_reward", {"coins", 1, 2}, "takes at most 2 arguments, got 3"},
      {"appevents", "game_visibility", {}, "argument \"game_shown\" is required"},
      {"ads", "interstitial_closed", {}, "no live advert"},
      {"games", "sign_in_result", {}, "no sign-in is waiting"},
      {"games", "scores_loaded", {List({List({1})})}, "each score is a list"},
      {"share", "share_completed", {"shared"}, "result is \"done\", \"cancelled\""},
      {"analytics", "dependencies_checked", {}, "no dependency check is waiting"},
      {"notifications", "notification_delivered", {4}, "notification 4 is not scheduled"},
  };
  for (const Case& c : cases) {
    // Several cases share a service, so the callback is added to tell them apart in a failure.
    SCOPED_TRACE(c.service + "." + c.callback);
    EXPECT_THAT(fakes_.Deliver(c.service, c.callback, c.args), HasSubstr(c.error));
  }
  // A refused delivery that had still posted its event would be heard in this frame.
  Step();
  EXPECT_TRUE(heard_.empty());
}

// Adverts the game still holds when the fakes go stay safe to use and go quiet, and the world
// falls back to its null clients.
TEST_F(FakeClientsTest, AfterTheFakesGoTheWorldHasNullClients) {
  // Uses a world of its own, because the fixture's fakes last as long as the fixture and here they
  // have to go first.
  auto world = std::make_unique<testing::TestWorld>();
  auto fakes = std::make_unique<platform::headless::FakeClients>(world->world());
  auto interstitial = (*world)->clients().ads().CreateInterstitial(
      "i", {.closed = [this] { heard_.push_back("closed"); }});
  ASSERT_EQ(fakes->Deliver("ads", "interstitial_closed"), "");
  const int id = (*world)->clients().notifications().Schedule(Reminder("hi", 1), "channel_id");
  // Left pending on purpose along with the closed event, so the later frame runs with deliveries
  // posted by fakes that no longer exist.
  ASSERT_EQ(fakes->Deliver("notifications", "notification_delivered", {id}), "");
  // Taken after the last call that should be recorded; the final check compares against it.
  const std::size_t recorded = (*world)->journal().events().size();
  // Kept as bare addresses, for comparison only. Both lists name the clients in the same order, so
  // equal positions stand for the same service.
  const std::vector<const void*> fake_addresses = {
      &fakes->ads(),   &fakes->games(),         &fakes->analytics(), &fakes->app_events(),
      &fakes->share(), &fakes->notifications(), &fakes->vibrator()};
  fakes.reset();
  Clients& c = (*world)->clients();
  const std::vector<const void*> now = {&c.ads(),        &c.games(), &c.analytics(),
                                        &c.app_events(), &c.share(), &c.notifications(),
                                        &c.vibrator()};
  for (std::size_t i = 0; i < now.size(); ++i)
    EXPECT_NE(now[i], fake_addresses[i]) << "client " << i;

  interstitial->Load();
  EXPECT_FALSE(interstitial->IsLoaded());
  // The fake's vibrator starts out present, so false shows that a different client is answering.
  EXPECT_FALSE((*world)->clients().vibrator().HasVibrator());
  world->Frames(1);
  EXPECT_EQ(heard_, std::vector<std::string>{"closed"}) << "the game's own callback still runs";
  interstitial.reset();
  // Covers the load, the queries, the frame and the release of the advert: none of them may add an
  // event once the fakes are gone.
  EXPECT_EQ((*world)->journal().events().size(), recorded);
}

}  // namespace
}  // namespace engine
