// Services whose clients answer on a thread of their own: every answer the game asks for is
// handed to the main thread and has its effect at the next frame, never on the client's thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

#include "engine/core/world.h"
#include "platform/headless/fake_clients.h"
#include "services/analytics.h"
#include "services/fb_initialized.h"
#include "services/login_services.h"
#include "services/share.h"
#include "tests/services/service_calls.h"
#include "tests/support/game_world.h"

namespace starbore::testing {
namespace {

// What one test case works on: a fresh game, the fake outside services wired to its world, and a
// place to catch an answer that comes back through a callback.
struct ThreadedServices {
  // Matches a whole log line exactly, so a changed word or an added prefix makes the answer look
  // as if it never arrived.
  bool Logged(const std::string& line) {
    return std::find(game.log().begin(), game.log().end(), line) != game.log().end();
  }

  // Must stay declared before `fakes`, whose initialiser calls `game.world()`. Members are built
  // in this order and destroyed in reverse, so the world also outlives the fakes.
  GameWorld game;
  platform::headless::FakeClients fakes{game.world()};
  std::string instance_id;
};

// One question and its answer. The two functions get the game as a parameter because the cases are
// built when the suite is registered, before any game exists.
struct ThreadCase {
  const char* name;
  const char* service;
  std::function<void(ThreadedServices&)> ask;  // makes the game wait for the answer
  const char* callback;
  engine::ValueList args;
  // Has to be false until the answer is handled, since the test checks it twice before expecting
  // it to be true.
  std::function<bool(ThreadedServices&)> answered;  // the answer's effect on the game
};

// GoogleTest finds this overload by argument lookup and shows the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const ThreadCase& c, std::ostream* os) {
  *os << c.name;
}

class ServiceThreadsTest : public ::testing::TestWithParam<ThreadCase> {};

// Checks the effect at three moments: after asking, right after delivery, and one frame later.
// Only the last may show it, which separates an answer that was queued from one handled at once.
TEST_P(ServiceThreadsTest, AnAnswerFromTheClientsThreadTakesEffectAtTheNextFrame) {
  const ThreadCase& c = GetParam();
  ThreadedServices s;
  // Set before the question is asked, so that the whole exchange runs with the worker thread on.
  ASSERT_EQ(s.fakes.SetState(c.service, {{"worker_thread", true}}), "");
  c.ask(s);
  // This frame rules out an effect that comes from asking alone; without it the final check could
  // pass for the wrong reason.
  s.game.Frames(1);
  ASSERT_FALSE(c.answered(s));

  ASSERT_EQ(s.fakes.Deliver(c.service, c.callback, c.args), "");
  // Not fatal, so the check after the next frame still runs and shows whether the answer had its
  // effect at all.
  EXPECT_FALSE(c.answered(s)) << "ran on the client's thread";
  s.game.Frames(1);
  EXPECT_TRUE(c.answered(s));
}

INSTANTIATE_TEST_SUITE_P(
    Services, ServiceThreadsTest,
    ::testing::Values(
        ThreadCase{"ScoreQuery", "games",
                   [](ThreadedServices& s) { LoginServices::LoadResults(s.game.world()); },
                   "scores_loaded", engine::ValueList{engine::ValueList{}, "top-token"},
                   [](ThreadedServices& s) {
                     // An empty page of scores with a token must lead to exactly one request for
                     // more; two requests would fail as well.
                     return CountCalls(s.game.world(), "games", "load_more_scores") == 1;
                   }},
        ThreadCase{"Share", "share",
                   [](ThreadedServices& s) {
                     s.game->CreateObject("Share").AddComponent<Share>().ShareDate();
                   },
                   "share_completed", engine::ValueList{"done"},
                   [](ThreadedServices& s) {
                     return s.Logged("Share Sheet was closed. Result code: Done");
                   }},
        ThreadCase{"AppEventsInitialised", "appevents",
                   [](ThreadedServices& s) {
                     s.game->CreateObject("FBInitialized").AddComponent<FBInitialized>();
                   },
                   "init_complete", engine::ValueList{},
                   [](ThreadedServices& s) {
                     return CountCalls(s.game.world(), "appevents", "activate_app") == 1;
                   }},
        ThreadCase{"GameHidden", "appevents",
                   [](ThreadedServices& s) {
                     s.game->CreateObject("FBInitialized").AddComponent<FBInitialized>();
                   },
                   "game_visibility", engine::ValueList{false},
                   [](ThreadedServices& s) { return s.game->time().time_scale() == 0; }},
        ThreadCase{"AnalyticsInstanceId", "analytics",
                   [](ThreadedServices& s) {
                     // The callback keeps a reference to `s`, which lives until the test body
                     // ends, past the frame that runs the callback.
                     s.game->CreateObject("Analytics")
                         .AddComponent<Analytics>()
                         .DisplayAnalyticsInstanceId(
                             [&s](const std::string& id) { s.instance_id = id; });
                   },
                   "instance_id", engine::ValueList{"id-7"},
                   [](ThreadedServices& s) { return s.instance_id == "id-7"; }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace starbore::testing
