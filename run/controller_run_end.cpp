// The end of a run: the continue offer paid for by a rewarded advert, the results (banked once),
// the result panel and the reports to the outside services.
#include <array>
#include <optional>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/main_thread_call.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/prefs/preference_store.h"
#include "engine/text/number_format.h"
#include "language_sound/langs.h"
#include "language_sound/sound_manager.h"
#include "run/controller.h"
#include "run/run_recorder.h"
#include "services/analytics_events.h"
#include "services/fb_initialized.h"
#include "services/interstitial.h"
#include "services/rewarded.h"
#include "services/share.h"

namespace starbore {
namespace {

// Seconds of elapsed run time from which result message row n is chosen.
constexpr std::array<int, 8> kMessageThresholds{0, 30, 60, 120, 180, 300, 390, 480};

}  // namespace

bool Controller::ContinueOnOffer() {
  // Tested in this order, each only when the ones before hold: CheckRewarded requests a new
  // advert when none is loaded.
  Rewarded* rewarded = Rewarded::_instance.get();
  return rewarded && rewarded->countGame > 4 && !lookADS && rewarded->CheckRewarded() &&
         timerLvl0 <= 0;
}

void Controller::GameOver() {
  if (gameOver)
    return;
  gameOver = true;
  colissionSphere = true;
  Pause(false);
  timeScale = 1;
  if (ContinueOnOffer()) {
    lookADS = true;
    continue_pending_ = true;
    Invoke("OpenContinueGame", 1.5f);
    return;
  }
  ShowResults();
}

void Controller::ShowResults() {
  if (!Needs("MoneyText", MoneyText && MoneyText->GetComponent<engine::Label>(), "sphereTr",
             sphereTr, "timeScore", timeScore, "message", message)) {
    return;
  }
  engine::PreferenceStore& prefs = world().prefs();
  prefs.SetInt("GamesToRate", prefs.GetInt("GamesToRate") + 1);
  prefs.SetInt("Money", prefs.GetInt("Money") + money);
  MoneyText->GetComponent<engine::Label>()->text = std::to_string(money);
  for (const auto& component : sphereTr->components()) {
    auto* collider = dynamic_cast<engine::Collider*>(component.get());
    if (collider && collider->shape == engine::Collider::Shape::kSphere)
      collider->SetEnabled(false);
  }
  timer = static_cast<float>(engine::RoundHalfToEven(timer));
  // The services below may be missing in a scene opened on its own; the results go on without.
  if (FBInitialized* app_events = FBInitialized::instance(world()))
    app_events->EndGame(checkPoint);
  if (Share* sharing = share.get())
    sharing->resultGame = std::to_string(checkPoint);
  timeScore->text = std::to_string(checkPoint);
  if (checkPoint < 60)
    timeScore->text += "<size=80>/60</size>";
  int row = 0;
  for (int n = 7; n >= 0; --n) {
    if (timer >= static_cast<float>(kMessageThresholds[n])) {
      row = n;
      break;
    }
  }
  message->text = Langs::LangMessage(prefs, row);
  if (Interstitial* interstitial = Interstitial::_instance.get()) {
    interstitial->countGame += 1;
    interstitial->timeGame += static_cast<int>(timer);
  }
  if (Rewarded* rewarded = Rewarded::_instance.get())
    rewarded->countGame += 1;
  SoundManager::PlaySounds(lose);
  Invoke("ShowGameOverUI", 1.5f);
  SendResults(checkPoint);
  LogEndGameEvent(world(), checkPoint);
}

void Controller::OpenContinueGame() {
  if (!Needs("ContinueGame", ContinueGame))
    return;
  ContinueGame->SetActive(true);
}

void Controller::GoRewarded() {
  if (Rewarded* rewarded = Rewarded::_instance.get())
    rewarded->GoRewarded();
}

void Controller::CloseContinueGame() {
  const RunRecorder::OutsideCall outside(engine::RunEventKind::kContinueDeclined);
  // Only an open offer can be declined: a second tap finds the run already ended and banked.
  if (!continue_pending_ || !Needs("ContinueGame", ContinueGame))
    return;
  continue_pending_ = false;
  CancelInvoke("OpenContinueGame");
  ContinueGame->SetActive(false);
  gameOver = false;
  GameOver();
  Pause(false);
}

void Controller::AddTime() {
  const RunRecorder::OutsideCall outside(engine::RunEventKind::kContinueTaken);
  // A reward that arrives after the decline, or without an offer, does not revive the run.
  if (!continue_pending_ ||
      !Needs("TimerBarrierBackgroung", TimerBarrierBackgroung, "ContinueGame", ContinueGame)) {
    return;
  }
  continue_pending_ = false;
  CancelInvoke("OpenContinueGame");
  gameOver = false;
  colissionSphere = false;
  timerLvl0 = 20;
  stopDirection = -1;
  if (Rewarded* rewarded = Rewarded::_instance.get())
    rewarded->countGame = 0;
  TimerBarrierBackgroung->SetActive(true);
  speedRun = 1;
  ContinueGame->SetActive(false);
}

void Controller::SendResults(long score) {
  if (!report_done_)
    report_done_ = [](bool) {};
  const std::function<void(bool)> done = engine::OnMainThread<bool>(world(), report_done_);
  // With the record of the run, a provider that checks scores can play it again.
  if (std::optional<engine::RunRecord> run = RunRecorder::Finish(score))
    world().clients().games().ReportRun(leaderboardId, *run, done);
  else
    world().clients().games().ReportScore(leaderboardId, score, done);
}

void Controller::ShowGameOverUI() {
  if (!Needs("gameOverGo", gameOverGo, "miniTimer", miniTimer))
    return;
  gameOverGo->SetActive(true);
  miniTimer->Play("Hide");
  // The second interstitial pacing point.
  if (Interstitial* interstitial = Interstitial::_instance.get())
    interstitial->TryShowPaced();
}

}  // namespace starbore
