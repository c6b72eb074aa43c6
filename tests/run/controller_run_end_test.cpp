// The end of a run: the continue offer, the results banked once, the result panel and the reports.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/prefs/preference_store.h"
#include "language_sound/langs.h"
#include "run/controller.h"
#include "services/interstitial.h"
#include "services/rewarded.h"
#include "tests/run/run_scene.h"

namespace starbore::testing {
namespace {

// A started run that has picked up `diamonds`, with its countdown about to run out.
struct EndingRun {
  // The preferences are set before Begin so that the run starts with the tutorial marked as done
  // and 100 in Money; the diamonds are added after it because they belong to the started run. With
  // the default three diamonds a banked run leaves 100 + 3 = 103, the sum the tests look for.
  explicit EndingRun(RunSceneOptions options = {}, int diamonds = 3) : run(options) {
    run.game.prefs().SetInt("Tutorial0", 1);
    run.game.prefs().SetInt("Money", 100);
    run.Begin();
    for (int i = 0; i < diamonds; ++i)
      run.controller->AddMoney();
  }
  // Leaves a thousandth of a second on the countdown, less than the 1/60 s of the frame that
  // follows, so that single frame takes it below zero.
  void RunOut() {
    run.controller->timerLvl0 = 0.001f;
    run.Frames(1);
  }
  int Money() { return run.game.prefs().GetInt("Money"); }
  int Rated() { return run.game.prefs().GetInt("GamesToRate"); }
  int EndEvents() {
    // Other events can share the log, so only those whose first value is end_game add one.
    int count = 0;
    for (const engine::ValueList& event : run.Calls("analytics", "log_event"))
      count += event.front() == "end_game";
    return count;
  }
  RunScene run;
};

TEST(RunEnd, TheFirstTimeOutOffersAContinueAndBanksNothingYet) {
  EndingRun ending;
  Controller& c = *ending.run.controller;
  ending.RunOut();
  EXPECT_TRUE(c.gameOver);
  EXPECT_TRUE(ending.run.Get("lookADS") == true);
  EXPECT_FALSE(c.ContinueGame->active_self());
  // The window opens with a delay: it is still closed in the frame of the time-out and must be
  // open 93 frames later (1.55 * 60).
  ending.run.Seconds(1.55);
  EXPECT_TRUE(c.ContinueGame->active_self());
  EXPECT_EQ(ending.Money(), 100);
  EXPECT_EQ(ending.Rated(), 0);
  EXPECT_EQ(ending.EndEvents(), 0);
  EXPECT_TRUE(ending.run.ball->GetComponent<engine::Collider>()->enabled());
  c.GoRewarded();
  EXPECT_EQ(ending.run.Calls("ads", "show_rewarded").size(), 1u);
}

TEST(RunEnd, TheContinueGivesTwentySecondsAndIsOfferedOnce) {
  EndingRun ending;
  Controller& c = *ending.run.controller;
  ending.RunOut();
  ending.run.Seconds(1.55);
  c.AddTime();
  EXPECT_FALSE(c.gameOver);
  EXPECT_FLOAT_EQ(c.timerLvl0, 20);
  EXPECT_FLOAT_EQ(c.speedRun, 1);
  EXPECT_FLOAT_EQ(ending.run.GetFloat("stopDirection"), -1);
  EXPECT_EQ(Rewarded::_instance->countGame, 0);
  EXPECT_FALSE(c.ContinueGame->active_self());
  EXPECT_TRUE(c.TimerBarrierBackgroung->active_self());
  ending.run.Seconds(1);
  EXPECT_NEAR(c.timerLvl0, 19, 0.05f);
  // The next time out goes straight to the results.
  Rewarded::_instance->countGame = 5;
  // AddTime has set the counter to 0, so it is back at 5 here, a count that does not stand in the
  // way of an offer. That leaves the continue already used as the reason for having none, and the
  // banking falls in the same frame as the time-out.
  ending.RunOut();
  EXPECT_EQ(ending.Money(), 103);
  EXPECT_EQ(ending.Rated(), 1);
  ending.run.Seconds(2);
  EXPECT_FALSE(c.ContinueGame->active_self());
  EXPECT_TRUE(c.gameOverGo->active_self());
}

TEST(RunEnd, DecliningTwiceBanksCountsAndReportsOnce) {
  EndingRun ending;
  Controller& c = *ending.run.controller;
  ending.RunOut();
  ending.run.Seconds(1.55);
  c.CloseContinueGame();
  // A second call in the same frame and a third one a frame later cover a repeated press both
  // before and after the controller has stepped. If each call banked, Money would reach 106 and
  // then 109 instead of staying at 103.
  c.CloseContinueGame();
  ending.run.Frames(1);
  c.CloseContinueGame();
  EXPECT_TRUE(c.gameOver);
  EXPECT_FALSE(c.ContinueGame->active_self());
  EXPECT_EQ(ending.Money(), 103);
  EXPECT_EQ(ending.Rated(), 1);
  EXPECT_EQ(ending.EndEvents(), 1);
  EXPECT_EQ(ending.run.Calls("games", "report_score").size(), 1u);
  EXPECT_EQ(Rewarded::_instance->countGame, 6);
  EXPECT_EQ(Interstitial::_instance->countGame, 1);
  EXPECT_FALSE(ending.run.ball->GetComponent<engine::Collider>()->enabled());
}

TEST(RunEnd, ARewardAfterTheDeclineDoesNotReviveTheRun) {
  EndingRun ending;
  Controller& c = *ending.run.controller;
  ending.RunOut();
  ending.run.Seconds(1.55);
  c.CloseContinueGame();
  // Kept after the decline, since neither the late reward nor the second that follows may move the
  // countdown from where it stopped.
  const float left = c.timerLvl0;
  c.AddTime();
  ending.run.Seconds(1);
  EXPECT_TRUE(c.gameOver);
  EXPECT_FLOAT_EQ(c.timerLvl0, left);
  EXPECT_EQ(ending.Money(), 103);
  EXPECT_EQ(ending.Rated(), 1);
  EXPECT_EQ(Rewarded::_instance->countGame, 6);
}

TEST(RunEnd, NoOfferWithoutALoadedAdvertOrWithALowCounter) {
  struct Case {
    bool loaded;
    int count;
  };
  // Each row breaks one condition alone: no loaded advert at a count of 5, or a loaded one at a
  // count of 4.
  for (const Case& row : {Case{false, 5}, Case{true, 4}}) {
    EndingRun ending;
    // The run has already begun with a loaded advert, so the offer has to follow the state at the
    // time-out and not the one at the start.
    ASSERT_EQ(ending.run.fakes.SetState("ads", {{"rewarded_loaded", row.loaded}}), "");
    Rewarded::_instance->countGame = row.count;
    ending.RunOut();
    EXPECT_TRUE(ending.run.Get("lookADS") == false);
    EXPECT_EQ(ending.Money(), 103);
    ending.run.Seconds(1.55);
    EXPECT_FALSE(ending.run.controller->ContinueGame->active_self());
    EXPECT_TRUE(ending.run.controller->gameOverGo->active_self());
  }
}

TEST(RunEnd, WithoutTheAdvertObjectsTheResultsStillFollow) {
  // With neither singleton there can be no offer, so the banking must come in the frame of the
  // time-out and must not need either object.
  EndingRun ending({.adverts = false});
  ending.RunOut();
  EXPECT_EQ(ending.Money(), 103);
  EXPECT_EQ(ending.Rated(), 1);
  ending.run.Seconds(2);
  EXPECT_TRUE(ending.run.controller->gameOverGo->active_self());
  EXPECT_EQ(ending.EndEvents(), 1);
}

TEST(RunEnd, TheResultPanelReadsTheScoreAndAMessageByTheRoundedTime) {
  struct Case {
    float elapsed;
    int checkpoints;
    int row;
    const char* score;
    int interstitial_seconds;
  };
  // The seconds are rounded before the message is chosen: 29.4 gives 29 and row 0, while 29.5
  // gives 30 and row 1; likewise 119.6 counts as 120 for row 3 and 479.6 as 480 for row 7. The
  // score has its own limit: 59 still carries the small "/60", and from 60 on the number stands
  // alone.
  for (const Case& row :
       {Case{0, 0, 0, "0<size=80>/60</size>", 0}, Case{29.4f, 59, 0, "59<size=80>/60</size>", 29},
        Case{29.5f, 60, 1, "60", 30}, Case{119.6f, 3, 3, "3<size=80>/60</size>", 120},
        Case{479.6f, 75, 7, "75", 480}, Case{390, 1, 6, "1<size=80>/60</size>", 390}}) {
    EndingRun ending({.adverts = true}, 0);
    Controller& c = *ending.run.controller;
    Rewarded::_instance->countGame = 0;
    c.checkPoint = row.checkpoints;
    c.timer = row.elapsed;
    ending.RunOut();
    EXPECT_EQ(c.timeScore->text, row.score) << row.elapsed;
    EXPECT_EQ(c.message->text, Langs::LangMessage(ending.run.game.prefs(), row.row)) << row.elapsed;
    EXPECT_EQ(Interstitial::_instance->timeGame, row.interstitial_seconds) << row.elapsed;
    EXPECT_EQ(ending.run.Calls("games", "report_score"),
              (std::vector<engine::ValueList>{{"board", row.checkpoints}}));
    // Earlier events may be in the log, so the last one is compared.
    EXPECT_EQ(ending.run.Calls("analytics", "log_event").back(),
              (engine::ValueList{"end_game", "checkPoint", row.checkpoints}));
    // The panel shows the diamonds of this run, none here, and not the 100 held in Money.
    EXPECT_EQ(ending.run.TextOn(c.MoneyText), "0");
  }
}

TEST(RunEnd, TheResultPanelIsTheSecondInterstitialPacingPoint) {
  EndingRun ending;
  Rewarded::_instance->countGame = 0;
  // One finished run is already on the counter, so this one is the second. The zero above keeps
  // the continue offer from delaying the results, and the advert must wait for the panel instead
  // of coming with the time-out.
  Interstitial::_instance->countGame = 1;
  ending.RunOut();
  EXPECT_TRUE(ending.run.Calls("ads", "show_interstitial").empty());
  ending.run.Seconds(1.55);
  EXPECT_EQ(ending.run.Calls("ads", "show_interstitial").size(), 1u);
  EXPECT_EQ(ending.run.controller->miniTimer->current_state()->name, "Hide");
}

}  // namespace
}  // namespace starbore::testing
