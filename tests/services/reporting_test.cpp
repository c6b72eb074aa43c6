/*
 * Checks what the game reports outwards: app events, the end-of-run analytics event and the share
 * sheet. Each test places a component in a headless world, delivers the service's answers by hand
 * where one is needed, and compares the recorded calls or log lines. The app-events component is
 * reached through a static instance, so its tests also cover what happens when there is none or
 * when a second one is made.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "platform/headless/fake_clients.h"
#include "services/analytics_events.h"
#include "services/fb_initialized.h"
#include "services/share.h"
#include "tests/services/service_calls.h"
#include "tests/support/game_world.h"

namespace starbore::testing {
namespace {

using Calls = std::vector<engine::ValueList>;

struct ReportingTest : ::testing::Test {
  FBInitialized& MakeAppEvents() {
    return game->CreateObject("FBInitialized").AddComponent<FBInitialized>();
  }
  int Count(const char* service, const char* call) {
    return CountCalls(game.world(), service, call);
  }
  void Deliver(const char* service, const char* callback, const engine::ValueList& args = {}) {
    ASSERT_EQ(fakes.Deliver(service, callback, args), "");
    game.Frames(1);
  }

  GameWorld game;
  platform::headless::FakeClients fakes{game.world()};
};

TEST_F(ReportingTest, AppEventsInitialiseOnceAndEveryNewObjectActivatesTheApp) {
  const engine::Ref<FBInitialized> first = &MakeAppEvents();
  // The client is initialised as soon as the component exists, but the activation waits for the
  // completion answer.
  EXPECT_EQ(Count("appevents", "initialize"), 1);
  EXPECT_EQ(Count("appevents", "activate_app"), 0);
  Deliver("appevents", "init_complete");
  EXPECT_EQ(Count("appevents", "activate_app"), 1);

  // A later object removes itself but still records its activation.
  const engine::Ref<engine::Object> later = &MakeAppEvents().object();
  game.Frames(1);
  EXPECT_FALSE(later);
  EXPECT_EQ(FBInitialized::_instance.get(), first.get());
  EXPECT_EQ(Count("appevents", "initialize"), 1);
  EXPECT_EQ(Count("appevents", "activate_app"), 2);
}

TEST_F(ReportingTest, FailedInitialisationWritesOneLineAndEndGameStillSends) {
  FBInitialized& events = MakeAppEvents();
  Deliver("appevents", "init_complete", {false});
  EXPECT_EQ(Count("appevents", "activate_app"), 0);
  ASSERT_FALSE(game.log().empty());
  EXPECT_EQ(game.log().back(), "Failed to initialize the app events client");
  // The failure stops only the activation; an event sent later still reaches the client.
  events.EndGame(3);
  EXPECT_EQ(Count("appevents", "log_app_event"), 1);
}

TEST_F(ReportingTest, TheGameStandsStillWhileTheServiceCoversIt) {
  MakeAppEvents();
  // False means the game is covered: time scale 0 halts game time until the service reports it
  // visible again.
  Deliver("appevents", "game_visibility", {false});
  EXPECT_EQ(game->time().time_scale(), 0);
  Deliver("appevents", "game_visibility", {true});
  EXPECT_EQ(game->time().time_scale(), 1);
}

TEST_F(ReportingTest, EndOfRunEventsCarryTheCheckpoints) {
  EXPECT_EQ(FBInitialized::instance(game.world()), nullptr);  // none placed
  MakeAppEvents();
  FBInitialized::instance(game.world())->EndGame(7);
  LogEndGameEvent(game.world(), 7);
  // The same count travels in two forms: as the text 7 for app events, whose optional numeric
  // value stays null, and as the number 7 for analytics.
  EXPECT_EQ(CallsOf(game.world(), "appevents", "log_app_event"),
            (Calls{{"fb_mobile_tutorial_completion", nullptr, "fb_content_id", "end_game",
                    "fb_success", "7"}}));
  EXPECT_EQ(CallsOf(game.world(), "analytics", "log_event"),
            (Calls{{"end_game", "checkPoint", 7}}));
}

struct ShareCase {
  const char* language;
  engine::RuntimePlatform platform;
  const char* text;
  const char* link;
};

// The language is printed in quotes so that the case with an empty one can be told apart in a
// message.
void PrintTo(const ShareCase& c, std::ostream* os) {
  *os << "language \"" << c.language << "\" on " << engine::RuntimePlatformName(c.platform);
}

class ShareTest : public ReportingTest, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(ShareTest, MessageInTheStoredLanguageWithThePlatformsStoreLink) {
  const ShareCase c = GetParam();
  game.prefs().SetString("Language", c.language);
  game->application().SetPlatform(c.platform);
  auto& share = game->CreateObject("Share").AddComponent<Share>();
  share.startMessageRus = "Я прошёл";
  share.endingMessageRus = "чекпоинтов!";
  share.startMessageEng = "I passed";
  share.endingMessageEng = "checkpoints!";
  share.urlAndroid = "https://play.example/starbore";
  share.urlIos = "https://apps.example/starbore";
  share.resultGame = "17";
  share.ShareDate();
  EXPECT_EQ(CallsOf(game.world(), "share", "share"), (Calls{{c.text, c.link}}));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, ShareTest,
    ::testing::Values(ShareCase{"RUS", engine::RuntimePlatform::kAndroid, "Я прошёл 17 чекпоинтов!",
                                "https://play.example/starbore"},
                      ShareCase{"ENG", engine::RuntimePlatform::kAndroid,
                                "I passed 17 checkpoints!", "https://play.example/starbore"},
                      ShareCase{"", engine::RuntimePlatform::kIPhone, "I passed 17 checkpoints!",
                                "https://apps.example/starbore"}));

TEST_F(ReportingTest, ClosedShareSheetOnlyWritesItsResult) {
  auto& share = game->CreateObject("Share").AddComponent<Share>();
  for (const char* result : {"done", "cancelled"}) {
    share.ShareDate();
    Deliver("share", "share_completed", {result});
  }
  ASSERT_GE(game.log().size(), 2u);
  // Each closing adds one line, so the first result is second from the end. Counting from the end
  // leaves room for earlier log lines.
  EXPECT_EQ(game.log()[game.log().size() - 2], "Share Sheet was closed. Result code: Done");
  EXPECT_EQ(game.log().back(), "Share Sheet was closed. Result code: Cancelled");
}

}  // namespace
}  // namespace starbore::testing
