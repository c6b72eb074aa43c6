// Delayed calls by method name and routines that wait and resume: what falls due when, and the
// order it runs in. It knows its targets only through checked references and reaches them through
// `Targets`, so it needs nothing of a world but its clocks (the world is its one real user).
//
// Order within one pass (RunDue, once a frame):
// - Delayed calls first: those due run in due order; calls due at the same moment run in the
//   order they were scheduled. A call scheduled during the pass waits for the next one, even if
//   it is due at once. A cancelled call never runs; a call whose target is gone, or no longer
//   takes calls, is dropped.
// - Then routines, in the order they were started, each resumed at most once: a scaled or real
//   wait is over once its clock reaches the end of the wait, a next-frame wait in any later frame.
//   A routine started during the pass is first resumed in the next pass, unless it was started
//   by a delayed call with a wait already over. A routine ends when its owner stops running
//   routines (its object switched off or removed).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"

namespace engine {

class Behaviour;
struct MethodInfo;

class Scheduler {
 public:
  // How the scheduler reaches the behaviours it calls.
  class Targets {
   public:
    // Whether a delayed call on `target` may run now; false drops it.
    virtual bool TakesCalls(const Behaviour& target) const = 0;
    // Whether the routines of `owner` go on; false ends them.
    virtual bool RunsRoutines(const Behaviour& owner) const = 0;
    virtual void Call(Behaviour& target, const MethodInfo& method) = 0;
    // Resumes a routine of `owner` that is due.
    virtual void Resume(Behaviour& owner, Routine& routine) = 0;

   protected:
    ~Targets() = default;
  };

  Scheduler(const Time& time, Targets& targets);
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Calls `method` (it takes no arguments) on `target` after `seconds` of scaled time.
  void Invoke(Behaviour& target, const MethodInfo& method, float seconds);
  // Cancels the pending calls of `method` on `target`; an empty name cancels all of them.
  void CancelInvoke(const Behaviour& target, std::string_view method);
  bool IsInvoking(const Behaviour& target, std::string_view method) const;

  // Adopts a routine that has run to its first wait; a finished one is dropped.
  void StartRoutine(Behaviour& owner, Routine routine);
  void StopRoutines(const Behaviour& owner);

  void RunDue();

 private:
  struct PendingCall {
    Ref<Behaviour> target;
    const MethodInfo* method;
    double due;
    std::uint64_t sequence;
    bool cancelled;
  };
  struct RunningRoutine {
    Ref<Behaviour> owner;
    Routine routine;
    double resume_at;
    long started_frame;
  };

  void RunDueCalls();
  void RunRoutines();
  void ScheduleWait(RunningRoutine& running) const;
  bool WaitIsOver(const RunningRoutine& running) const;

  const Time* time_;
  Targets* targets_;
  std::vector<PendingCall> calls_;
  std::vector<std::size_t> due_;  // indexes into calls_, kept for its capacity
  std::uint64_t next_sequence_ = 0;
  std::vector<RunningRoutine> routines_;
};

}  // namespace engine
