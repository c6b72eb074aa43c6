/*
 * Starts a headless game, gives it the record's starting values and steps it through the recorded
 * frame times, handing recorded events to the controls they name at their place among the frames.
 * ReplayRun collects what the replay came to, and CheckRun compares that with the record. The
 * static `replaying` and `recorder` of RunRecorder link the replay to the scene: the first is set
 * before the scene opens and cleared before ReplayRun returns.
 */
#include "app/run_replay.h"

#include <algorithm>

#include "app/starbore_game.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "platform/headless/harness.h"
#include "run/controller.h"
#include "run/pause.h"
#include "run/run_recorder.h"
#include "run/tutorial.h"
#include "services/rewarded.h"

namespace starbore {
namespace {

// Calls the control an event names, as the player's press or the advert's reward did.
bool Deliver(engine::World& world, const engine::RunEvent& event, std::string& error) {
  Controller* controller = world.FindComponent<Controller>();
  if (!controller) {
    error = "the run scene has no controller";
    return false;
  }
  switch (event.kind) {
    case engine::RunEventKind::kPause:
      controller->Pause(event.argument != 0);
      return true;
    case engine::RunEventKind::kResume:
      if (starbore::Pause* window = world.FindComponent<starbore::Pause>()) {
        window->DestroyPause();
        return true;
      }
      error = "a resume in frame " + std::to_string(event.frame) + " finds no pause window";
      return false;
    case engine::RunEventKind::kTutorialNext:
      if (Tutorial* tutorial = world.FindComponent<Tutorial>()) {
        tutorial->NextMessage();
        return true;
      }
      error = "a tutorial step in frame " + std::to_string(event.frame) + " finds no tutorial";
      return false;
    case engine::RunEventKind::kComicClosed:
      // The page number comes from the record, so it is checked before ClosedComix gets it: with 3
      // pages, 0 to 2 pass.
      if (event.argument < 0 || event.argument >= static_cast<int>(controller->Comix.size())) {
        error = "the run closes a comic page it does not have";
        return false;
      }
      controller->ClosedComix(event.argument);
      return true;
    case engine::RunEventKind::kContinueDeclined:
      controller->CloseContinueGame();
      return true;
    case engine::RunEventKind::kContinueTaken:
      controller->AddTime();
      return true;
  }
  error = "an event of no known kind";
  return false;
}

// Infers the offer from the player's answer to it, taken or declined; no event kind handled here
// marks the offer itself.
bool OffersContinue(const engine::RunRecord& record) {
  return std::any_of(record.events.begin(), record.events.end(), [](const engine::RunEvent& e) {
    return e.kind == engine::RunEventKind::kContinueDeclined ||
           e.kind == engine::RunEventKind::kContinueTaken;
  });
}

}  // namespace

ReplayOutcome ReplayRun(const engine::RunRecord& record) {
  ReplayOutcome outcome;
  platform::headless::Harness harness(StarboreGame());
  platform::headless::LaunchOptions launch;
  launch.record_events = false;
  launch.mix_audio = false;
  // The continue offer needs a loaded advert; the record says whether the run was offered one.
  launch.services["ads"]["rewarded_loaded"] = OffersContinue(record);
  if (platform::headless::Status started = harness.Launch(launch); !started) {
    outcome.error = "the game did not start: " + started.error();
    return outcome;
  }
  // The first scene's bootstrap makes the services that live across scenes.
  harness.Step(1);
  engine::World& world = harness.world();
  // These values go in before OpenScene, so whatever reads them while the scene opens finds the
  // recorded ones.
  const engine::RunStart& start = record.start;
  engine::PreferenceStore& prefs = world.prefs();
  prefs.SetInt("TypeBall", start.ball);
  prefs.SetInt("Graphics", start.graphics);
  prefs.SetInt("Tutorial0", start.tutorial_done);
  prefs.SetInt("Tutorial", start.tutorial);
  prefs.SetInt("Comix1", start.comic_seen);
  if (Rewarded* rewarded = Rewarded::_instance.get())
    rewarded->countGame = start.rewarded_games;

  // Points at the caller's record, so both returns below reset it first; a pointer left behind
  // could outlive the record.
  RunRecorder::replaying = &record;
  const bool opened = world.OpenScene("Game");
  RunRecorder* recorder = RunRecorder::recorder.get();
  if (!opened || !recorder) {
    RunRecorder::replaying = nullptr;
    outcome.error = "the run scene did not open";
    return outcome;
  }
  std::size_t next_event = 0;
  // Looks only at the head of the remaining events, so the record must hold them in playing order:
  // by frame, and within a frame those of kInFrame before those of kAfterFrame.
  auto deliver_after = [&](std::uint32_t frame) {
    while (next_event < record.events.size() && record.events[next_event].frame == frame &&
           record.events[next_event].stage == engine::RunEventStage::kAfterFrame) {
      if (!Deliver(world, record.events[next_event++], outcome.error))
        return false;
    }
    return true;
  };
  // Frame 0 stands for the time before the first recorded step.
  bool played = deliver_after(0);
  for (std::uint32_t frame = 1; played && frame <= record.frames.size(); ++frame) {
    // Calls from inside a frame came before any of its work: posted, they arrive there again.
    while (next_event < record.events.size() && record.events[next_event].frame == frame &&
           record.events[next_event].stage == engine::RunEventStage::kInFrame) {
      // The event is copied into the callback, while `played` and `outcome` are shared with the
      // loop. Once one delivery fails, later callbacks do nothing, so the first error is the one
      // kept.
      world.Post([&world, &outcome, &played, event = record.events[next_event++]] {
        if (played && !Deliver(world, event, outcome.error))
          played = false;
      });
    }
    // Frames count from 1 and the vector from 0: frame 1 takes its duration from element 0.
    world.Step(record.frames[frame - 1].seconds);
    // Only the address is compared, because `recorder` may already be destroyed if the step closed
    // the scene. This has to come before the call to finished() below, and the same test guards
    // the final read of the results.
    if (RunRecorder::recorder.get() != recorder) {
      outcome.error = "the run scene closed in frame " + std::to_string(frame);
      played = false;
      break;
    }
    played = played && deliver_after(frame);
    // Keeps the first frame in which the recorder reports the end; later frames leave banked_at
    // alone.
    if (recorder->finished() && !outcome.banked) {
      outcome.banked = true;
      outcome.banked_at = frame;
    }
  }
  if (RunRecorder::recorder.get() == recorder) {
    outcome.checkpoint_frames = recorder->record().checkpoint_frames;
    outcome.score = recorder->record().score;
  }
  RunRecorder::replaying = nullptr;
  return outcome;
}

bool CheckRun(const engine::RunRecord& record, std::string& reason) {
  const ReplayOutcome outcome = ReplayRun(record);
  if (!outcome.error.empty()) {
    reason = outcome.error;
    return false;
  }
  const std::vector<std::uint32_t>& got = outcome.checkpoint_frames;
  const std::vector<std::uint32_t>& want = record.checkpoint_frames;
  // The overload with four iterators copes with lists of different length. {10, 20, 30} against
  // {10, 25, 30} parts at index 1, reported as checkpoint 2; {10, 20} against {10, 20, 30} runs
  // out at index 2, reported as checkpoint 3.
  const auto differ = std::mismatch(got.begin(), got.end(), want.begin(), want.end());
  if (differ.first != got.end() || differ.second != want.end()) {
    const std::size_t at = static_cast<std::size_t>(differ.first - got.begin());
    reason = "the replay passes " + std::to_string(got.size()) + " checkpoints, the record " +
             std::to_string(want.size()) + "; they part at checkpoint " + std::to_string(at + 1);
    return false;
  }
  if (!outcome.banked) {
    reason = "the replay does not reach the run's end";
    return false;
  }
  // Frames count from 1, so the number of recorded frames is also the number of the last one,
  // where the end must fall.
  if (outcome.score != record.score || outcome.banked_at != record.frames.size()) {
    reason = "the replay banks " + std::to_string(outcome.score) + " in frame " +
             std::to_string(outcome.banked_at) + ", the record " + std::to_string(record.score) +
             " in frame " + std::to_string(record.frames.size());
    return false;
  }
  return true;
}

}  // namespace starbore
