/*
 * Keeps two lists, delayed calls and waiting routines, and runs what is due from each against the
 * scaled, real and frame clocks. Code run through `Targets` may call back into the scheduler in
 * the middle of a pass. So cancelling and stopping only mark entries, new ones are appended, and
 * each half of the pass erases dead entries after its loop.
 */
#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/behaviour.h"
#include "engine/core/class_info.h"

namespace engine {

Scheduler::Scheduler(const Time& time, Targets& targets) : time_(&time), targets_(&targets) {
  calls_.reserve(64);
  due_.reserve(64);
  routines_.reserve(32);
}

void Scheduler::Invoke(Behaviour& target, const MethodInfo& method, float seconds) {
  calls_.push_back({&target, &method, time_->time() + seconds, next_sequence_++, false});
}

void Scheduler::CancelInvoke(const Behaviour& target, std::string_view method) {
  for (PendingCall& call : calls_) {
    // Marked, not erased: RunDueCalls may be holding indexes into this list.
    if (call.target.get() == &target && (method.empty() || call.method->name == method))
      call.cancelled = true;
  }
}

bool Scheduler::IsInvoking(const Behaviour& target, std::string_view method) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const PendingCall& call) {
    return !call.cancelled && call.target.get() == &target &&
           (method.empty() || call.method->name == method);
  });
}

void Scheduler::StartRoutine(Behaviour& owner, Routine routine) {
  if (routine.done())
    return;
  RunningRoutine running{&owner, std::move(routine), 0, 0};
  ScheduleWait(running);
  routines_.push_back(std::move(running));
}

void Scheduler::StopRoutines(const Behaviour& owner) {
  for (RunningRoutine& running : routines_) {
    // Clearing the owner ends the routine at the next sweep. Erasing here could destroy a
    // coroutine that is itself making this call, or shift the entries RunRoutines is walking.
    if (running.owner.get() == &owner)
      running.owner = nullptr;
  }
}

void Scheduler::RunDue() {
  RunDueCalls();
  RunRoutines();
}

void Scheduler::RunDueCalls() {
  const double now = time_->time();
  // The due set is fixed before anything runs, so a call that schedules itself again with zero
  // delay cannot loop within the pass.
  due_.clear();
  for (std::size_t i = 0; i < calls_.size(); ++i) {
    if (!calls_[i].cancelled && calls_[i].due <= now)
      due_.push_back(i);
  }
  std::sort(due_.begin(), due_.end(), [this](std::size_t a, std::size_t b) {
    const PendingCall& x = calls_[a];
    const PendingCall& y = calls_[b];
    // Calls due at 1.2, 1.0 and 1.0 with sequences 0, 1 and 2 run as 1, 2, 0.
    return x.due != y.due ? x.due < y.due : x.sequence < y.sequence;
  });
  for (std::size_t index : due_) {
    // Indexes stay valid: calls scheduled from here only append.
    PendingCall& call = calls_[index];
    if (call.cancelled)
      continue;
    // Marked before the call, so IsInvoking no longer counts it while it runs and the sweep below
    // removes it. Nothing reads `call` after Targets::Call, which may grow the list and move its
    // entries.
    call.cancelled = true;
    const MethodInfo& method = *call.method;
    if (Behaviour* target = call.target.get(); target && targets_->TakesCalls(*target))
      targets_->Call(*target, method);
  }
  std::erase_if(calls_, [](const PendingCall& call) { return call.cancelled || !call.target; });
}

void Scheduler::ScheduleWait(RunningRoutine& running) const {
  const auto& promise = running.routine.promise();
  switch (promise.wait) {
    case Routine::WaitKind::kScaled:
      running.resume_at = time_->time() + promise.wait_seconds;
      break;
    case Routine::WaitKind::kReal:
      running.resume_at = time_->unscaled_time() + promise.wait_seconds;
      break;
    case Routine::WaitKind::kNextFrame:
    case Routine::WaitKind::kNone:
      running.resume_at = 0;
      break;
  }
  running.started_frame = time_->frame_count();
}

bool Scheduler::WaitIsOver(const RunningRoutine& running) const {
  switch (running.routine.promise().wait) {
    case Routine::WaitKind::kScaled:
      return time_->time() >= running.resume_at;
    case Routine::WaitKind::kReal:
      return time_->unscaled_time() >= running.resume_at;
    case Routine::WaitKind::kNextFrame:
    case Routine::WaitKind::kNone:
      // Strictly greater, so a routine that waits for the next frame is not resumed twice in one
      // frame.
      return time_->frame_count() > running.started_frame;
  }
  return false;
}

void Scheduler::RunRoutines() {
  // Routines started by a resumed one land beyond this count and are left for the next pass.
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RunningRoutine& running = routines_[i];
    Behaviour* owner = running.owner.get();
    if (!owner || !targets_->RunsRoutines(*owner) || running.routine.done() ||
        !WaitIsOver(running)) {
      continue;
    }
    targets_->Resume(*owner, running.routine);
    // Resume may have started routines and grown the list.
    RunningRoutine& after = routines_[i];
    // The new wait counts from the current clock, not from the old deadline: a 0.5 s wait due at
    // 2.0 but resumed at 2.01 is followed by one ending at 2.51.
    if (!after.routine.done())
      ScheduleWait(after);
  }
  std::erase_if(routines_, [this](const RunningRoutine& running) {
    return running.routine.done() || !running.owner || !targets_->RunsRoutines(*running.owner);
  });
}

}  // namespace engine
