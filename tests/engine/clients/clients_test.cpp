/*
 * Checks how a world's platform clients behave when the platform supplies none, and how a supplied
 * one is swapped in and out. Calls go through the Clients object held by the world. With nothing
 * set they still reach usable objects, so callers need no null checks.
 */
#include "engine/clients/clients.h"

#include <gtest/gtest.h>

#include "tests/engine/test_world.h"

namespace engine {
namespace {

// Keeps just the latest duration, which lets a test tell whether a call arrived here or went
// elsewhere.
class RecordingVibrator final : public Vibrator {
 public:
  bool HasVibrator() const override { return true; }
  void Vibrate(std::int64_t milliseconds) override { last_ms = milliseconds; }
  std::int64_t last_ms = 0;
};

// A world whose platform set no clients: every call is answered with "nothing there" and no
// callback ever comes, however many frames pass.
TEST(Clients, MissingClientsAnswerNothingAndNeverCallBack) {
  testing::TestWorld world;
  Clients& c = world->clients();
  int callbacks = 0;
  // Takes any number of arguments of any type, so this one counter fits every callback signature
  // below.
  auto count = [&callbacks](auto&&...) { ++callbacks; };

  c.ads().Initialize(count);
  auto interstitial = c.ads().CreateInterstitial("unit", {count, count, count, count, count});
  interstitial->Load();
  interstitial->Show();
  EXPECT_FALSE(interstitial->IsLoaded());
  auto rewarded = c.ads().CreateRewarded("unit", {count, count, count, count, count, count});
  rewarded->Load();
  rewarded->Show();
  EXPECT_FALSE(rewarded->IsLoaded());
  auto banner =
      c.ads().CreateBanner("unit", BannerSize::kFullWidth, BannerPosition::kBottom, {count, count});
  banner->Load();
  banner->Show();
  banner->Hide();

  c.games().Authenticate(SignInPrompt::kOnce, count);
  c.games().LoadScores("board", ScoreStart::kTop, 3, ScoreCollection::kPublic,
                       ScoreTimeSpan::kAllTime, count);
  c.games().LoadMoreScores("next", 3, count);
  c.games().LoadUsers({"a"}, count);
  c.games().ReportScore("board", 7, count);
  EXPECT_FALSE(c.games().IsAuthenticated());
  EXPECT_EQ(c.games().DisplayName(), "");

  c.analytics().CheckDependencies(count);
  c.analytics().GetInstanceId(count);
  c.analytics().LogEvent("end_game", {{"checkPoint", 7}});
  c.app_events().Initialize(count, count);
  EXPECT_FALSE(c.app_events().IsInitialized());
  c.share().Share("text", "https://example.com", count);

  // An id of 0 means that nothing was scheduled.
  EXPECT_EQ(c.notifications().Schedule({}, "channel"), 0);
  EXPECT_EQ(c.notifications().Status(1), NotificationStatus::kUnavailable);
  EXPECT_FALSE(c.vibrator().HasVibrator());
  c.vibrator().Vibrate(25);

  // Runs frames before checking the counter, so a callback queued for a later frame would be
  // caught as well as an immediate one.
  world.Frames(3);
  EXPECT_EQ(callbacks, 0);
}

TEST(Clients, SettingNullPutsTheNullObjectBack) {
  testing::TestWorld world;
  RecordingVibrator vibrator;
  // The world gets a plain pointer to a local that is destroyed before the world is, so the
  // recorder has to be detached before the test ends. The reset to null below does that too.
  world->clients().SetVibrator(&vibrator);
  world->clients().vibrator().Vibrate(100);
  EXPECT_TRUE(world->clients().vibrator().HasVibrator());
  EXPECT_EQ(vibrator.last_ms, 100);

  world->clients().SetVibrator(nullptr);
  world->clients().vibrator().Vibrate(50);
  EXPECT_FALSE(world->clients().vibrator().HasVibrator());
  // Still 100: the 50 ms call went to the null object, not to the detached recorder.
  EXPECT_EQ(vibrator.last_ms, 100);
}

}  // namespace
}  // namespace engine
