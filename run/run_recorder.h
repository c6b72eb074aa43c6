// Keeps the record of the run in its scene (engine/clients/run_record.h): made first when the
// scene is built, it notes where the shared random generator and the clocks stand and what the
// run reads from the profile; then, frame by frame, the frame's wall time, the steering target the
// controller computed, the frames in which checkpoints are passed, and the calls that reach the
// run from outside its own frame work. The controller hands the record over with the score.
//
// A replay (app/run_replay.h) builds the same scene with `replaying` set: the recorder then puts
// the generator and the clocks back where the record found them instead of noting them, and hands
// the controller each frame's recorded steering in place of what the input would give.
#pragma once

#include <optional>

#include "engine/clients/run_record.h"
#include "engine/core/class_binder.h"

namespace starbore {

class RunRecorder final : public engine::Behaviour {
  ENGINE_CLASS(RunRecorder, engine::Behaviour)
 public:
  // The recorder of the run scene open now; null outside it.
  static inline engine::Ref<RunRecorder> recorder;
  // Set by a replay before the run scene is built, for as long as the replay runs; taken by the
  // recorder's creation step.
  static inline const engine::RunRecord* replaying = nullptr;

  // Marks a call from outside for as long as it runs: the outermost one that arrives from
  // outside the frame's own work is noted; what it calls in turn is part of it.
  class OutsideCall {
   public:
    OutsideCall(engine::RunEventKind kind, int argument = 0);
    ~OutsideCall();
    OutsideCall(const OutsideCall&) = delete;
    OutsideCall& operator=(const OutsideCall&) = delete;
  };

  // The steering target of this frame in the record being replayed (NaN: the run read none);
  // nothing outside a replay.
  static std::optional<float> ReplayedSteering();
  // The controller's steering target of this frame.
  static void NoteSteering(float target);
  static void NoteCheckpoint();
  // The record so far, with `score` as its score; recording stops.
  static std::optional<engine::RunRecord> Finish(long score);

  const engine::RunRecord& record() const { return record_; }
  // The results were banked and the record handed over.
  bool finished() const { return finished_; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  static void ResetStatics();

 private:
  // The frame of the run now (1 is the first after the scene was built), with every frame up to
  // it entered.
  std::uint32_t CurrentFrame();

  engine::RunRecord record_;
  const engine::RunRecord* replay_ = nullptr;
  long built_at_frame_ = 0;
  int outside_depth_ = 0;
  bool finished_ = false;
};

}  // namespace starbore
