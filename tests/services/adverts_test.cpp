/*
 * Drives the interstitial and rewarded advert classes against a scripted network and checks what
 * they request, when they show an advert and what its events do to the run, the music and the
 * scene. The fixture places one object of each class in a GameWorld, and their first frame makes
 * the first requests. A test sets the network's state through FakeClients, acts on a class and
 * raises callbacks with Deliver. Results are read from the recorded service calls, the log and the
 * published Controller. Call counts run from the start of the test, so they include those first
 * requests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/synth.h"
#include "engine/core/world.h"
#include "language_sound/sound_manager.h"
#include "platform/headless/fake_clients.h"
#include "profile/menu.h"
#include "run/pause.h"
#include "scenes/advert_wiring.h"
#include "services/interstitial.h"
#include "services/rewarded.h"
#include "tests/run/minimal_controller.h"
#include "tests/services/service_calls.h"

namespace starbore::testing {
namespace {

struct AdvertsTest : ::testing::Test {
  AdvertsTest() {
    // An empty builder is enough for "Game" to be loaded; a test that needs a controller in it
    // adds one through OpenRun.
    game->RegisterScene("Game", [](engine::World&) {});
    MakeAdverts();
  }
  // The unit ids are filled in before the frame runs, because the first requests are made in that
  // frame and already carry them.
  void MakeAdverts() {
    auto& i = game->CreateObject("Interstitial").AddComponent<Interstitial>();
    i.idInterstitialAndroid = "int-android";
    i.idInterstitialiOS = "int-ios";
    i.returns = GameAdvertReturns();
    auto& r = game->CreateObject("Rewarded").AddComponent<Rewarded>();
    r.idRewardedAndroid = "rew-android";
    r.idRewardediOS = "rew-ios";
    r.returns = GameAdvertReturns();
    game.Frames(1);
  }
  // Valid only while an object is registered: _instance is dereferenced unchecked, so a test that
  // destroys the object must read _instance itself.
  Interstitial& interstitial() { return *Interstitial::_instance; }
  Rewarded& rewarded() { return *Rewarded::_instance; }
  // Counts the calls of one kind since the world was made. One create call belongs to the start,
  // so a 2 in the tests means one further request.
  int Requests(const char* kind) { return CountCalls(game.world(), "ads", kind); }
  bool LastLogIs(const std::string& line) {
    return !game.log().empty() && game.log().back() == line;
  }
  bool LogHas(const std::string& line) {
    return std::find(game.log().begin(), game.log().end(), line) != game.log().end();
  }
  // The scene "Game" with a running controller published for the advert handlers.
  Controller& OpenRun() {
    game->OpenScene("Game");
    Controller& controller = MakeMinimalController(game);
    // The advert handlers find the run through this static reference, so without it they would
    // have no run to pause or continue.
    Controller::controller = &controller.object();
    return controller;
  }
  // A sound manager whose music is playing.
  engine::AudioChannel& PlayingMusic() {
    engine::Object& o = game->CreateObject("SoundManager");
    auto& manager = o.AddComponent<SoundManager>();
    auto& music = game->CreateObject("Music", &o).AddComponent<engine::AudioChannel>();
    manager.AudioSourceMusic = &music;
    game.Frames(1);
    music.SetClip(engine::MakeTone("Track", 30, 220, 0.2f));
    music.Play();
    return music;
  }
  // The fake answers with an empty string when it accepts the callback and with a message
  // otherwise. The frame afterwards lets the handlers finish before the test looks.
  void Deliver(const char* callback, const engine::ValueList& args = {}) {
    ASSERT_EQ(fakes.Deliver("ads", callback, args), "");
    game.Frames(1);
  }

  GameWorld game;
  // Declared after game because it is built from that world. Members are built before the
  // constructor's body runs, so the fakes are in place when the first adverts are requested.
  platform::headless::FakeClients fakes{game.world()};
};

// Each class creates its advert and then loads it, once each, with the Android id and not the iOS
// one that is also set.
TEST_F(AdvertsTest, EachClassRequestsAnAdvertOfItsAndroidUnitAtStart) {
  EXPECT_EQ(CallsOf(game.world(), "ads", "create_interstitial"),
            std::vector<engine::ValueList>{{"int-android"}});
  EXPECT_EQ(CallsOf(game.world(), "ads", "load_interstitial"),
            std::vector<engine::ValueList>{{"int-android"}});
  EXPECT_EQ(CallsOf(game.world(), "ads", "create_rewarded"),
            std::vector<engine::ValueList>{{"rew-android"}});
  EXPECT_EQ(CallsOf(game.world(), "ads", "load_rewarded"),
            std::vector<engine::ValueList>{{"rew-android"}});
  EXPECT_EQ(interstitial().countGame, 0);
  EXPECT_EQ(interstitial().timeGame, 0);
  // The rewarded counter starts at 5 and the interstitial's at 0; an earned reward is what brings
  // the former to 0.
  EXPECT_EQ(rewarded().countGame, 5);
}

// The references read as false once their object is destroyed, so they show both that the first
// objects outlive the scene and that the later copy is gone.
TEST_F(AdvertsTest, TheFirstObjectStaysRegisteredAcrossScenesAndLaterOnesRemoveThemselves) {
  const engine::Ref<Interstitial> first = &interstitial();
  const engine::Ref<Rewarded> first_rewarded = &rewarded();
  game->LoadScene("Game");
  game.Frames(1);
  ASSERT_TRUE(first);
  ASSERT_TRUE(first_rewarded);

  auto& later = game->CreateObject("Interstitial").AddComponent<Interstitial>();
  const engine::Ref<engine::Object> later_object = &later.object();
  game.Frames(1);
  EXPECT_FALSE(later_object);
  EXPECT_EQ(Interstitial::_instance.get(), first.get());
  EXPECT_EQ(Requests("create_interstitial"), 1);  // the removed copy requested nothing
}

// Covers the call that arrives before the placed object has registered itself: instance() must
// find it, register it and take it out of the scene.
TEST_F(AdvertsTest, InstanceFindsRegistersAndKeepsAnObjectWhenNoneIsRegistered) {
  game->Destroy(interstitial().object());
  game.Frames(1);
  ASSERT_EQ(Interstitial::_instance.get(), nullptr);
  game->BeginAssembly();  // the new object's creation step has not run yet
  auto& placed = game->CreateObject("Placed").AddComponent<Interstitial>();
  EXPECT_EQ(Interstitial::instance(game.world()), &placed);
  EXPECT_EQ(placed.object().scene(), nullptr);  // kept across scene switches
  game->EndAssembly();  // its own creation step finds itself registered and stays
  game.Frames(1);
  EXPECT_EQ(Interstitial::_instance.get(), &placed);
  // One request came from the destroyed object and one from the placed one; a second start of the
  // placed object would make three.
  EXPECT_EQ(Requests("create_interstitial"), 2);
}

// One row of the pacing rule: whether an advert is loaded, the two counters before the call, and
// whether it should be shown.
struct PacingCase {
  bool loaded;
  int count_game, time_game;
  bool shown;
};

// GoogleTest finds this function by its name and prints the case in words when a check fails.
void PrintTo(const PacingCase& c, std::ostream* os) {
  *os << (c.loaded ? "loaded" : "not loaded") << ", countGame " << c.count_game << ", timeGame "
      << c.time_game;
}

class PacingTest : public AdvertsTest, public ::testing::WithParamInterface<PacingCase> {};

TEST_P(PacingTest, ShowsOnlyALoadedAdvertAfterEnoughPlay) {
  const PacingCase c = GetParam();
  ASSERT_EQ(fakes.SetState("ads", {{"interstitial_loaded", c.loaded}}), "");
  interstitial().countGame = c.count_game;
  interstitial().timeGame = c.time_game;
  EXPECT_EQ(interstitial().TryShowPaced(), c.shown);
  EXPECT_EQ(Requests("show_interstitial"), c.shown ? 1 : 0);
  // Showing spends both counters; a refusal leaves them, so play already counted still helps at
  // the next try.
  EXPECT_EQ(interstitial().countGame, c.shown ? 0 : c.count_game);
  EXPECT_EQ(interstitial().timeGame, c.shown ? 0 : c.time_game);
  // Nothing loaded: a new advert is requested for the next pacing point.
  EXPECT_EQ(Requests("create_interstitial"), c.loaded ? 1 : 2);
}

// The rows mark the edges of the rule. With no game counted even 120 of time is too little, with
// one game 49 is refused and 50 accepted, and with two games no time is needed. Nothing loaded
// refuses whatever the counters say.
INSTANTIATE_TEST_SUITE_P(
    Rules, PacingTest,
    ::testing::Values(PacingCase{false, 3, 120, false}, PacingCase{true, 0, 120, false},
                      PacingCase{true, 1, 40, false}, PacingCase{true, 1, 49, false},
                      PacingCase{true, 1, 50, true}, PacingCase{true, 2, 0, true},
                      PacingCase{true, 7, 300, true}));

// The counters would satisfy the pacing rule, so only the missing advert can be what stops the
// show.
TEST_F(AdvertsTest, GoShowsNothingUnloadedAndKeepsTheCounters) {
  interstitial().countGame = 2;
  interstitial().timeGame = 90;
  interstitial().GoInterstitial();
  rewarded().GoRewarded();
  EXPECT_EQ(Requests("show_interstitial"), 0);
  EXPECT_EQ(Requests("show_rewarded"), 0);
  EXPECT_EQ(interstitial().countGame, 2);
  EXPECT_EQ(interstitial().timeGame, 90);
}

TEST_F(AdvertsTest, EventsWriteTheirLogLinesAndFailuresGoNoFurther) {
  struct Row {
    const char* callback;
    engine::ValueList args;
    const char* line;
  };
  // In the last row the message holds a backslash, a carriage return and an escape character. The
  // log must show the backslash doubled and the other two spelled out as \r and \x1b, so the text
  // can still be read back without doubt.
  const Row rows[] = {
      {"interstitial_loaded", {}, "HandleAdLoaded event received"},
      {"interstitial_failed",
       {"No fill"},
       "HandleFailedToReceiveAd event received with message: No fill"},
      {"interstitial_left_app", {}, "HandleAdLeavingApplication event received"},
      {"rewarded_loaded", {}, "HandleRewardedAdLoaded event received"},
      {"rewarded_failed",
       {"Timeout"},
       "HandleRewardedAdFailedToLoad event received with message: Timeout"},
      {"rewarded_failed_to_show",
       {"Expired"},
       "HandleRewardedAdFailedToShow event received with message: Expired"},
      // A provider's message never starts a line of its own in the log.
      {"interstitial_failed",
       {"No fill\nHandleAdLoaded event received"},
       "HandleFailedToReceiveAd event received with message: No fill\\nHandleAdLoaded event "
       "received"},
      {"rewarded_failed",
       {"a\\b\r\x1b[31m"},
       "HandleRewardedAdFailedToLoad event received with message: a\\\\b\\r\\x1b[31m"},
  };
  for (const Row& row : rows) {
    const std::size_t lines = game.log().size();
    Deliver(row.callback, row.args);
    EXPECT_TRUE(LastLogIs(row.line)) << row.callback << ": " << game.log().back();
    // Exactly one line may be added, which also catches a message that breaks into two.
    EXPECT_EQ(game.log().size(), lines + 1) << row.callback;
  }
  // A failed load is not retried by itself.
  EXPECT_EQ(Requests("create_interstitial"), 1);
  EXPECT_EQ(Requests("create_rewarded"), 1);
}

TEST_F(AdvertsTest, InterstitialInTheMenuStartsTheRunOnlyOnceItHasClosed) {
  game->OpenScene("Menu");
  game.Frames(2);
  ASSERT_EQ(fakes.SetState("ads", {{"interstitial_loaded", true}}), "");
  // Two games satisfy the pacing rule by themselves, so timeGame can stay at 0.
  interstitial().countGame = 2;
  ASSERT_TRUE(interstitial().TryShowPaced());
  Deliver("interstitial_opened");
  EXPECT_TRUE(LastLogIs("HandleAdOpened event received"));
  // Three seconds pass with the advert open to show that the run is not started by a timer behind
  // it.
  game.Seconds(3);
  EXPECT_EQ(game->active_scene_name(), "Menu");

  Deliver("interstitial_closed");
  // The next advert is requested as soon as this one closes, before the run has started.
  EXPECT_EQ(Requests("create_interstitial"), 2);
  EXPECT_EQ(CallsOf(game.world(), "analytics", "log_event"),
            std::vector<engine::ValueList>{{"ad_interstitial"}});
  game.Seconds(3);
  EXPECT_EQ(game->active_scene_name(), "Game");
}

// Both the pause and the music have to come back from one event, so the run is paused and the
// music playing before the advert opens.
TEST_F(AdvertsTest, InterstitialDuringTheRunStopsTheMusicAndResumesBothWhenClosed) {
  Controller& controller = OpenRun();
  engine::AudioChannel& music = PlayingMusic();
  controller.PauseWindows->SetActive(true);
  // The pause slows time over several frames; the four long ones bring timeScale down to 0, so the
  // test begins from a full stop.
  game.Frames(4, 0.25);
  ASSERT_FLOAT_EQ(controller.timeScale, 0);

  ASSERT_EQ(fakes.SetState("ads", {{"interstitial_loaded", true}}), "");
  // One game with 50 of time is the smallest pair of that kind that the pacing rule accepts.
  interstitial().countGame = 1;
  interstitial().timeGame = 50;
  ASSERT_TRUE(interstitial().TryShowPaced());
  Deliver("interstitial_opened");
  EXPECT_FALSE(music.IsPlaying());
  Deliver("interstitial_closed");
  EXPECT_TRUE(music.IsPlaying());
  // upTime tells that the pause window has begun to let time run again.
  EXPECT_TRUE(controller.PauseWindows->GetComponent<Pause>()->upTime);
  EXPECT_EQ(CountCalls(game.world(), "analytics", "log_event"), 1);
  EXPECT_TRUE(LogHas("HandleAdClosed event received"));
}

// PlayingMusic is not called here, so there is no music to resume. The rest of each handler must
// still run: a new advert of each kind, and the one analytics event, which belongs to the
// interstitial.
TEST_F(AdvertsTest, ClosedHandlersGoOnWithoutASoundManager) {
  OpenRun();
  Deliver("interstitial_closed");
  Deliver("rewarded_closed");
  EXPECT_EQ(Requests("create_interstitial"), 2);
  EXPECT_EQ(Requests("create_rewarded"), 2);
  EXPECT_EQ(CountCalls(game.world(), "analytics", "log_event"), 1);
}

TEST_F(AdvertsTest, EarnedRewardContinuesTheRunAndClearsTheCounter) {
  Controller& controller = OpenRun();
  engine::AudioChannel& music = PlayingMusic();
  ASSERT_EQ(fakes.SetState("ads", {{"rewarded_loaded", true}}), "");
  // A level timer below zero stands for a run that ran out of time; the reward must refill it to
  // 20 or the continued run would have no time left.
  controller.timerLvl0 = -0.1f;
  controller.GameOver();  // the first game over of the launch offers the continue
  game.Seconds(2);
  ASSERT_TRUE(controller.ContinueGame->active_self());
  controller.GoRewarded();
  EXPECT_EQ(Requests("show_rewarded"), 1);
  Deliver("rewarded_opened");
  EXPECT_TRUE(LastLogIs("HandleRewardedAdOpening event received"));
  EXPECT_FALSE(music.IsPlaying());

  // The reward arrives while the advert is still open, so the run is restored here and the music
  // only by the closing event that follows.
  Deliver("user_earned_reward");
  EXPECT_EQ(rewarded().countGame, 0);
  EXPECT_FALSE(controller.gameOver);
  EXPECT_FLOAT_EQ(controller.timerLvl0, 20);
  EXPECT_FALSE(controller.ContinueGame->active_self());

  Deliver("rewarded_closed");
  EXPECT_TRUE(LogHas("HandleRewardedAdClosed event received"));
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_EQ(Requests("create_rewarded"), 2);
  EXPECT_EQ(CountCalls(game.world(), "analytics", "log_event"), 0);
}

// A network that raises its events on a thread of its own: the handlers run on the main thread at
// the next frame, in the order the events came, and nothing of the run changes before.
TEST_F(AdvertsTest, EventsRaisedOnTheNetworksOwnThreadAreHandledOnTheMainThreadAtTheNextFrame) {
  Controller& controller = OpenRun();
  engine::AudioChannel& music = PlayingMusic();
  // With worker_thread set, the fake raises its callbacks on another thread, as some networks do.
  ASSERT_EQ(fakes.SetState("ads", {{"rewarded_loaded", true}, {"worker_thread", true}}), "");
  controller.timerLvl0 = -0.1f;
  controller.GameOver();
  game.Seconds(2);
  controller.GoRewarded();
  const std::size_t since = game->journal().events().size();
  // These go to the fake directly because the fixture's Deliver would run a frame, and the point
  // is to look at the state before one.
  ASSERT_EQ(fakes.Deliver("ads", "rewarded_opened"), "");
  ASSERT_EQ(fakes.Deliver("ads", "user_earned_reward"), "");
  ASSERT_EQ(fakes.Deliver("ads", "rewarded_closed"), "");
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_TRUE(controller.gameOver);
  EXPECT_EQ(game->journal().events().size(), since) << "nothing ran on the network's thread";

  game.Frames(1);
  EXPECT_FALSE(controller.gameOver);
  EXPECT_FLOAT_EQ(controller.timerLvl0, 20);
  EXPECT_TRUE(music.IsPlaying()) << "stopped for the advert and started again when it closed";
  std::vector<std::string> lines;
  // Keeps only the rewarded handlers' log lines and marks each with its frame, so one comparison
  // checks order and timing together.
  for (std::size_t i = since; i < game->journal().events().size(); ++i) {
    const engine::JournalEvent& e = game->journal().events()[i];
    if (e.kind == engine::JournalEvent::Kind::kLog && e.text.starts_with("HandleRewarded"))
      lines.push_back(e.text + " @" + std::to_string(e.frame));
  }
  const std::string frame = " @" + std::to_string(game->frame());
  // Three events leave two lines: the reward shows only in its effect on the run. Both lines must
  // carry the current frame, so the events were handled together and not one per frame.
  EXPECT_EQ(lines, (std::vector<std::string>{"HandleRewardedAdOpening event received" + frame,
                                             "HandleRewardedAdClosed event received" + frame}));
  EXPECT_EQ(Requests("create_rewarded"), 2);
}

// Closing alone must not pass for a reward: the counter stays at its starting 5 and the run stays
// over, though the pause is lifted and a new advert requested.
TEST_F(AdvertsTest, RewardedClosedWithoutARewardKeepsTheCounterAndTheEndedRun) {
  Controller& controller = OpenRun();
  controller.gameOver = true;
  ASSERT_EQ(fakes.SetState("ads", {{"rewarded_loaded", true}}), "");
  rewarded().GoRewarded();
  Deliver("rewarded_closed");
  EXPECT_EQ(rewarded().countGame, 5);
  EXPECT_TRUE(controller.gameOver);
  EXPECT_TRUE(controller.PauseWindows->GetComponent<Pause>()->upTime);  // Pause(false) ran
  EXPECT_EQ(Requests("create_rewarded"), 2);
}

// A check is not a plain question: when nothing is loaded it also requests an advert. That makes
// two requests of each kind here, and the count must stay at two once the adverts are loaded.
TEST_F(AdvertsTest, CheckingWithNothingLoadedRequestsANewAdvert) {
  EXPECT_FALSE(interstitial().CheckInterstitial());
  EXPECT_FALSE(rewarded().CheckRewarded());
  EXPECT_EQ(Requests("create_interstitial"), 2);
  EXPECT_EQ(Requests("create_rewarded"), 2);
  ASSERT_EQ(fakes.SetState("ads", {{"interstitial_loaded", true}, {"rewarded_loaded", true}}), "");
  EXPECT_TRUE(interstitial().CheckInterstitial());
  EXPECT_TRUE(rewarded().CheckRewarded());
  EXPECT_EQ(Requests("create_interstitial"), 2);
  EXPECT_EQ(Requests("create_rewarded"), 2);
}

}  // namespace
}  // namespace starbore::testing
