/*
 * Checks the pause window, the tutorial window with its trigger, and the swinging tutorial logo
 * against a minimal controller. The pause window moves the controller's own timeScale between 1
 * and 0 over one second of real time, apart from the engine's time scale. Most cases advance a
 * known number of frames and then compare the run clock, the window's active state and the playing
 * animation. Several cases pause and resume in quick succession, to show that a close still
 * pending from one resume cannot shut a window opened later.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "language_sound/press_button.h"
#include "run/pause.h"
#include "run/rotation_tutorial_logo.h"
#include "run/tutorial.h"
#include "run/tutorial_trigger.h"
#include "tests/run/minimal_controller.h"

namespace starbore::testing {
namespace {

// Frames of a quarter second: the windows ease in real time, so the sums stay exact.
constexpr double kQuarter = 0.25;

// The members depend on their order of declaration: game first, then the controller built in it,
// then the pointers taken from the controller's window.
struct PauseTest : ::testing::Test {
  PauseTest()
      : window(controller.PauseWindows.get()),
        animator(window->GetComponent<engine::Animator>()),
        pause(window->GetComponent<Pause>()) {}
  const std::string& Playing() const { return animator->current_state()->name; }

  GameWorld game;
  Controller& controller = MakeMinimalController(game);
  engine::Object* window;
  engine::Animator* animator;
  Pause* pause;
};

TEST_F(PauseTest, OpeningEasesTheRunClockToZeroAndClosingEasesItBackAndShutsTheWindow) {
  controller.Pause(true);
  EXPECT_EQ(Playing(), "AnimPause");
  // Real time drives it: the engine's time scale does not matter.
  game->time().SetTimeScale(0.5f);
  // Two quarter seconds take the clock from 1 to 0.5. Had the halved engine scale counted, it
  // would still be at 0.75.
  game.Frames(2, kQuarter);
  EXPECT_FLOAT_EQ(controller.timeScale, 0.5f);
  game.Frames(2, kQuarter);
  EXPECT_FLOAT_EQ(controller.timeScale, 0);
  EXPECT_FALSE(pause->downTime);

  game->time().SetTimeScale(1);
  controller.Pause(false);
  EXPECT_EQ(Playing(), "AnimPause_false");
  // Three frames bring the clock to 0.75 with the window still open; the fourth reaches 1, and
  // only that shuts it.
  game.Frames(3, kQuarter);
  EXPECT_FLOAT_EQ(controller.timeScale, 0.75f);
  EXPECT_TRUE(window->active_self());
  game.Frames(1, kQuarter);
  EXPECT_FLOAT_EQ(controller.timeScale, 1);
  EXPECT_FALSE(window->active_self());
}

TEST_F(PauseTest, ClosingWindowIsShutByTheDelayedCallAtTheLatest) {
  controller.Pause(true);
  game.Frames(1, kQuarter);
  // With the clock already at 1 the easing cannot be what shuts the window, which leaves the
  // delayed call. Its 1.1 seconds fall between the two checks, at 1.0 and 1.15.
  controller.timeScale = 1;  // nothing left to ease up
  controller.Pause(false);
  game.Seconds(1.0);
  EXPECT_TRUE(window->active_self());
  game.Seconds(0.15);
  EXPECT_FALSE(window->active_self());
}

TEST_F(PauseTest, ADelayedCloseFromAnEarlierResumeDoesNotShutANewlyOpenedWindow) {
  controller.Pause(true);
  game.Frames(4, kQuarter);
  controller.Pause(false);   // the resume; its delayed close falls due 1.1 s later
  game.Frames(4, kQuarter);  // the clock is back at 1 and the window closed itself
  ASSERT_FALSE(window->active_self());
  controller.Pause(true);  // paused again at once
  // The old close falls due 0.1 seconds into this second pause, so these two frames run past it.
  // The window must survive and the clock must be half way down.
  game.Frames(2, kQuarter);
  EXPECT_TRUE(window->active_self());
  EXPECT_FLOAT_EQ(controller.timeScale, 0.5f);
}

TEST_F(PauseTest, PausingWhileTheWindowIsStillClosingPausesAgain) {
  controller.Pause(true);
  game.Frames(4, kQuarter);
  controller.Pause(false);
  game.Frames(2, kQuarter);  // half way back up, the window still closing
  ASSERT_TRUE(window->active_self());
  controller.Pause(true);
  EXPECT_EQ(Playing(), "AnimPause");
  // From 0.5 the clock needs two frames to reach zero; the other two show that it stays there.
  game.Frames(4, kQuarter);
  EXPECT_FLOAT_EQ(controller.timeScale, 0);
  game.Seconds(2);  // the close asked for by the earlier resume never comes
  EXPECT_TRUE(window->active_self());
  EXPECT_FLOAT_EQ(controller.timeScale, 0);
}

TEST_F(PauseTest, AResumeWithNoWindowOpenDoesNotShutTheNextOne) {
  controller.Pause(false);  // an advert closing while nothing was paused
  // Together with the four frames below this makes 1.5 seconds, more than the 1.1 after which a
  // close left over from the first call would strike.
  game.Frames(2, kQuarter);
  controller.Pause(true);
  game.Frames(4, kQuarter);
  EXPECT_TRUE(window->active_self());
  EXPECT_FLOAT_EQ(controller.timeScale, 0);
}

// The window is switched off before its components are added and is opened by each test itself,
// because activating it is what brings up the next message.
struct TutorialTest : ::testing::Test {
  TutorialTest() {
    engine::Object& object = game->CreateObject("tutorialGo");
    object.SetActive(false);
    object.AddComponent<engine::Animator>().states = {NamedState("Hide")};
    tutorial = &object.AddComponent<Tutorial>();
    tutorial->controller = &controller;
    engine::Object& next = game->CreateObject("Next", &object);
    next.SetActive(false);
    tutorial->button = &next.AddComponent<PressButton>();
    tutorial->angleLogo = &game->CreateObject("Logo", &object);
    // Goes through the addresses of the three references, so that the loop fills the tutorial's
    // own fields and not copies.
    for (engine::Ref<engine::Object>* message :
         {&tutorial->Message1, &tutorial->Message2, &tutorial->Message3}) {
      *message = &game->CreateObject("Message", &object);
      (*message)->SetActive(false);
    }
    controller.tutorialGo = &object;
    window = &object;
  }
  // Which of the three messages are active, as "100" for message 1 alone.
  std::string Messages() const {
    // Reads each message's own flag, so the result does not depend on whether the window around it
    // is open.
    std::string shown;
    for (const auto& m : {tutorial->Message1, tutorial->Message2, tutorial->Message3})
      shown += m->active_self() ? '1' : '0';
    return shown;
  }
  bool ButtonShown() const { return tutorial->button->object().active_self(); }

  GameWorld game;
  Controller& controller = MakeMinimalController(game);
  engine::Object* window = nullptr;
  Tutorial* tutorial = nullptr;
};

TEST_F(TutorialTest, ThreeOpeningsShowTheThreeMessagesInTurnAndAFourthPressDoesNothing) {
  for (const char* shown : {"100", "010", "001"}) {
    window->SetActive(true);
    EXPECT_EQ(Messages(), shown);
    EXPECT_TRUE(ButtonShown());
    tutorial->NextMessage();
    EXPECT_EQ(Messages(), "000");
    EXPECT_FALSE(ButtonShown());  // the controller's close hides the button
    // The window shuts with a delay after the press: it is still open at 0.9 seconds and closed by
    // 1.1.
    game.Seconds(0.9);
    EXPECT_TRUE(window->active_self());
    game.Seconds(0.2);
    EXPECT_FALSE(window->active_self());
  }
  window->SetActive(true);
  EXPECT_EQ(tutorial->currentMessage, 3);
  EXPECT_EQ(Messages(), "000");
  // The counter still moves from 3 to 4, but the close is not requested: the button stays visible
  // and the window is open after 1.5 seconds.
  tutorial->NextMessage();
  EXPECT_EQ(tutorial->currentMessage, 4);
  EXPECT_TRUE(ButtonShown());
  game.Seconds(1.5);
  EXPECT_TRUE(window->active_self());
}

TEST_F(TutorialTest, TriggerOpensTheLastMessageWithoutStoppingTheRun) {
  engine::Object& object = game->CreateObject("TutorialTrigger");
  object.node().SetLocalPosition({0, 0, 10});
  auto& volume = object.AddComponent<engine::Collider>();
  volume.shape = engine::Collider::Shape::kBox;
  volume.size = {4, 4, 1};
  volume.is_trigger = true;
  object.AddComponent<TutorialTrigger>().Tutorial = window;
  // The next message in turn would be the second, so seeing the third proves that the trigger goes
  // straight to the last one.
  tutorial->currentMessage = 1;  // placed after the first message of the run
  BallProbe ball(game, "Untagged");
  ball.MoveTo({0, 0, 10});
  EXPECT_FALSE(window->active_self());
  // Moves the ball out before giving it the tag, so that its return counts as a new entry into the
  // volume.
  ball.MoveTo({0, 0, 0});
  ball.SetTag("Player");
  ball.MoveTo({0, 0, 10});
  EXPECT_TRUE(window->active_self());
  EXPECT_EQ(Messages(), "001");
  EXPECT_FALSE(tutorial->angleLogo->active_self());
  EXPECT_FALSE(object.active_self());
  EXPECT_FLOAT_EQ(controller.timeScale, 1);
}

TEST_F(TutorialTest, TriggerRemovesItselfWhenTheStoredTutorialIsOne) {
  // Each pass uses a fresh trigger, which after one frame stays active for a stored 0 and is
  // switched off for a stored 1.
  for (int stored : {0, 1}) {
    game.prefs().SetInt("Tutorial", stored);
    engine::Object& object = game->CreateObject("TutorialTrigger");
    object.AddComponent<TutorialTrigger>().Tutorial = window;
    game.Frames(1);
    EXPECT_EQ(object.active_self(), stored != 1);
  }
}

TEST(RotationTutorialLogo, SwingsLeftFirstThenBetweenTheLimitsInRealTime) {
  GameWorld game;
  auto& logo = game->CreateObject("Logo").AddComponent<RotationTutorialLogo>();
  logo.speedRotation = 40;
  logo.maxAngle = 20;
  // A stopped engine clock proves that the logo swings in real time. At 40 degrees a second a
  // quarter-second frame turns it by 10.
  game->time().SetTimeScale(0);
  // Roll after each quarter-second frame: 10 degrees a frame, clamped at the limits.
  const std::array<float, 9> rolls{-10, -20, -10, 0, 10, 20, 10, 0, -10};
  for (float roll : rolls) {
    game.Frames(1, kQuarter);
    const engine::Quat expected = engine::Quat::Euler({0, 0, roll});
    const engine::Quat actual = logo.node().rotation();
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared: it is 1 when the two agree.
    EXPECT_NEAR(std::abs(actual.x * expected.x + actual.y * expected.y + actual.z * expected.z +
                         actual.w * expected.w),
                1, 1e-6)
        << roll;
  }
}

}  // namespace
}  // namespace starbore::testing
