/*
 * Collects what a run needs to be repeated, and during a replay hands the stored steering back
 * frame by frame. The recorder registers itself in a static reference when it awakes, and the
 * static functions reach it through that; with none registered they do nothing or return an empty
 * result. Every note goes through CurrentFrame, which first fills the frame list up to now, so
 * entry n - 1 belongs to frame n. Finish closes the record, and later notes are ignored.
 */
#include "run/run_recorder.h"

#include <limits>

#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "services/rewarded.h"

namespace starbore {

ENGINE_DEFINE_CLASS(RunRecorder)
void RunRecorder::Bind(engine::ClassBinder<RunRecorder>&) {}

void RunRecorder::ResetStatics() {
  recorder = nullptr;
  replaying = nullptr;
}

namespace {

// Room made when the scene is built, so that no frame of a run's first hour at 60 frames a second
// grows the lists (a frame of play allocates nothing); the memory is touched only as it fills.
constexpr std::size_t kFramesReserved = 60 * 60 * 60;
constexpr std::size_t kCheckpointsReserved = 4096;
constexpr std::size_t kEventsReserved = 1024;

}  // namespace

void RunRecorder::Awake() {
  recorder = this;
  engine::World& w = world();
  built_at_frame_ = w.frame();
  record_.frames.reserve(kFramesReserved);
  record_.checkpoint_frames.reserve(kCheckpointsReserved);
  record_.events.reserve(kEventsReserved);
  engine::RunStart& start = record_.start;
  if (replaying) {
    // Only the pointer is kept, so the replayed record must outlive this recorder. Its start
    // values are copied as well, so the record made during the replay opens with the same ones.
    replay_ = replaying;
    start = replay_->start;
    w.random().Restore(start.random_state);
    w.RestoreClockState({start.time, start.unscaled_time, start.fixed_accumulated, start.time_scale,
                         start.fixed_delta_time});
    return;
  }
  const engine::ClockState clocks = w.clock_state();
  start.random_state = w.random().state();
  start.time = clocks.time;
  start.unscaled_time = clocks.unscaled_time;
  start.fixed_accumulated = clocks.fixed_accumulated;
  start.time_scale = clocks.time_scale;
  start.fixed_delta_time = clocks.fixed_delta_time;
  engine::PreferenceStore& prefs = w.prefs();
  start.ball = prefs.GetInt("TypeBall");
  start.graphics = prefs.GetInt("Graphics");
  start.tutorial_done = prefs.GetInt("Tutorial0");
  start.tutorial = prefs.GetInt("Tutorial");
  start.comic_seen = prefs.GetInt("Comix1");
  const Rewarded* rewarded = Rewarded::_instance.get();
  start.rewarded_games = rewarded ? rewarded->countGame : 0;
}

void RunRecorder::Update() {
  if (!finished_)
    CurrentFrame();
}

void RunRecorder::OnDestroy() {
  // A newer recorder may have registered itself by now, and its registration must survive this
  // one's end.
  if (recorder.get() == this)
    recorder = nullptr;
}

// Frames count from the one in which the scene was built: built at world frame 500, world frame
// 501 gives 1 and fills entry 0. During the building frame the result is 0 and nothing is entered.
std::uint32_t RunRecorder::CurrentFrame() {
  engine::World& w = world();
  const auto frame = static_cast<std::uint32_t>(w.frame() - built_at_frame_);
  // Entered by the first note of each frame or by Update (the recorder updates first), so each
  // frame's entry holds that frame's own time.
  while (record_.frames.size() < frame)
    record_.frames.push_back(
        {w.time().unscaled_delta_seconds(), std::numeric_limits<float>::quiet_NaN()});
  return frame;
}

// An empty result means that no replay is feeding the run, while NaN means that the replay has no
// target for this frame. A frame past the end of the record also gives NaN, so a replay that runs
// long does not look like a live run.
std::optional<float> RunRecorder::ReplayedSteering() {
  RunRecorder* r = recorder.get();
  if (!r || !r->replay_ || r->finished_)
    return std::nullopt;
  const std::uint32_t frame = r->CurrentFrame();
  if (frame == 0 || frame > r->replay_->frames.size())
    return std::numeric_limits<float>::quiet_NaN();
  return r->replay_->frames[frame - 1].steering;
}

void RunRecorder::NoteSteering(float target) {
  RunRecorder* r = recorder.get();
  if (!r || r->finished_)
    return;
  const std::uint32_t frame = r->CurrentFrame();
  // Frame 0 has no entry, and the unsigned 0 - 1 would wrap to a huge index.
  if (frame > 0)
    r->record_.frames[frame - 1].steering = target;
}

void RunRecorder::NoteCheckpoint() {
  RunRecorder* r = recorder.get();
  if (!r || r->finished_)
    return;
  r->record_.checkpoint_frames.push_back(r->CurrentFrame());
}

std::optional<engine::RunRecord> RunRecorder::Finish(long score) {
  RunRecorder* r = recorder.get();
  if (!r)
    return std::nullopt;
  // Must come before the flag is set, because Update enters no more frames afterwards and the last
  // one could be missing from the record.
  r->CurrentFrame();
  r->finished_ = true;
  r->record_.score = score;
  return r->record_;
}

RunRecorder::OutsideCall::OutsideCall(engine::RunEventKind kind, int argument) {
  RunRecorder* r = recorder.get();
  if (!r)
    return;
  const engine::World::Stage stage = r->world().stage();
  // The increment stands first so that the depth rises whatever the other tests say, which lets
  // the destructor lower it without knowing whether the call was noted. A nested call finds a
  // depth of 1 or more and is not noted again.
  if (r->outside_depth_++ > 0 || r->finished_ || stage == engine::World::Stage::kFrameWork)
    return;
  const std::uint32_t frame = r->CurrentFrame();
  r->record_.events.push_back({frame,
                               stage == engine::World::Stage::kBetweenFrames
                                   ? engine::RunEventStage::kAfterFrame
                                   : engine::RunEventStage::kInFrame,
                               kind, argument});
}

RunRecorder::OutsideCall::~OutsideCall() {
  if (RunRecorder* r = recorder.get())
    --r->outside_depth_;
}

}  // namespace starbore
