// The scheduler on its own: plain behaviours that belong to no object, a clock the test steps,
// and targets that record every call.
#include "engine/core/scheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/class_info.h"

namespace engine::testing {
namespace {

struct Named : Behaviour {
  explicit Named(std::string n) : name(std::move(n)) {}
  std::string name;
};

// The fixture is itself the scheduler's Targets: the scheduler asks it whether a target may be
// called or a routine may run, and the tests steer the answers through the two sets.
struct SchedulerTest : ::testing::Test, Scheduler::Targets {
  bool TakesCalls(const Behaviour& target) const override { return !removed.contains(&target); }
  bool RunsRoutines(const Behaviour& owner) const override {
    return !switched_off.contains(&owner);
  }
  // The cast is unchecked, so each target scheduled in these tests has to be a Named. on_call runs
  // after the call is recorded and lets a test act in the middle of a pass.
  void Call(Behaviour& target, const MethodInfo& method) override {
    record.push_back(static_cast<Named&>(target).name + "." + method.name);
    if (on_call)
      on_call(static_cast<Named&>(target));
  }
  void Resume(Behaviour&, Routine& routine) override { routine.Resume(); }

  void Frame(double seconds = 0.1) {
    // The clock steps first, since RunDue takes no time of its own and works from the Time the
    // scheduler was built with.
    time.BeginFrame(seconds);
    scheduler.RunDue();
  }
  std::string Take() {
    std::string joined;
    for (const std::string& r : record)
      joined += (joined.empty() ? "" : ",") + r;
    record.clear();
    return joined;
  }

  // Stands before scheduler, which is given a reference to it on construction.
  Time time;
  Scheduler scheduler{time, *this};
  MethodInfo ping{"Ping"};
  MethodInfo pong{"Pong"};
  Named a{"a"}, b{"b"}, c{"c"};
  std::set<const Behaviour*> removed, switched_off;
  std::function<void(Named&)> on_call;
  std::vector<std::string> record;
};

// The first frame ends at 0.2 s, past 0.125 but short of 0.25; the second ends at 0.4 s and makes
// the other three due together. Scheduling b before a tells scheduling order apart from the order
// of the fixture's members.
TEST_F(SchedulerTest, DueCallsRunInDueOrderAndTiesInTheOrderTheyWereScheduled) {
  scheduler.Invoke(b, ping, 0.25f);
  scheduler.Invoke(a, ping, 0.25f);
  scheduler.Invoke(c, pong, 0.25f);
  scheduler.Invoke(c, ping, 0.125f);  // scheduled last, due first
  Frame(0.2);
  EXPECT_EQ(Take(), "c.Ping");
  Frame(0.2);
  EXPECT_EQ(Take(), "b.Ping,a.Ping,c.Pong");
  EXPECT_FALSE(scheduler.IsInvoking(a, ""));
}

TEST_F(SchedulerTest, DelaysRunOnScaledTime) {
  scheduler.Invoke(a, ping, 0.5f);
  time.SetTimeScale(0);
  // Three real seconds pass here, six times the delay, and the call must stay scheduled.
  for (int i = 0; i < 30; ++i)
    Frame();
  EXPECT_EQ(Take(), "");
  EXPECT_TRUE(scheduler.IsInvoking(a, "Ping"));
  time.SetTimeScale(1);
  Frame(0.25);
  Frame(0.25);
  EXPECT_EQ(Take(), "a.Ping");
}

TEST_F(SchedulerTest, ACallScheduledDuringThePassWaitsForTheNextEvenWhenDueAtOnce) {
  on_call = [this](Named& target) {
    if (target.name == "a")
      scheduler.Invoke(b, ping, 0);
  };
  scheduler.Invoke(a, ping, 0);
  Frame();
  EXPECT_EQ(Take(), "a.Ping");
  Frame();
  EXPECT_EQ(Take(), "b.Ping");
}

// Each call is due at 0.1 s and the frame runs to 0.2 s, so whatever is missing from the record
// was dropped and is not merely late. The target gone is destroyed while its call is still
// scheduled.
TEST_F(SchedulerTest, CancelledCallsAndCallsOnRemovedOrGoneTargetsNeverRun) {
  auto gone = std::make_unique<Named>("gone");
  scheduler.Invoke(a, ping, 0.1f);
  scheduler.Invoke(a, pong, 0.1f);
  scheduler.Invoke(b, ping, 0.1f);
  scheduler.Invoke(b, pong, 0.1f);
  scheduler.Invoke(c, ping, 0.1f);
  scheduler.Invoke(*gone, ping, 0.1f);
  scheduler.CancelInvoke(a, "Ping");
  scheduler.CancelInvoke(b, "");  // every call of b
  EXPECT_FALSE(scheduler.IsInvoking(a, "Ping"));
  EXPECT_TRUE(scheduler.IsInvoking(a, "Pong"));
  EXPECT_FALSE(scheduler.IsInvoking(b, ""));
  removed.insert(&c);
  gone.reset();
  Frame(0.2);
  EXPECT_EQ(Take(), "a.Pong");
  removed.clear();
  Frame(0.2);
  EXPECT_EQ(Take(), "");  // a dropped call does not come back
}

// The name is taken by value so that the routine keeps its own copy across waits, while log is a
// reference and must outlive the routine.
Routine Stages(std::vector<std::string>& log, std::string name) {
  log.push_back(name + "1");
  co_await WaitSeconds{0.5f};
  log.push_back(name + "2");
  co_await WaitRealSeconds{0.5f};
  log.push_back(name + "3");
  co_await NextFrame{};
  log.push_back(name + "4");
}

TEST_F(SchedulerTest, RoutinesWaitOnTheirClockAndResumeInTheOrderTheyStarted) {
  scheduler.StartRoutine(b, Stages(record, "b"));
  scheduler.StartRoutine(a, Stages(record, "a"));
  EXPECT_EQ(Take(), "b1,a1");  // each ran to its first wait at once
  time.SetTimeScale(0);
  Frame(0.25);
  Frame(0.25);
  EXPECT_EQ(Take(), "");  // scaled time stands still
  time.SetTimeScale(1);
  Frame(0.25);
  EXPECT_EQ(Take(), "");
  Frame(0.25);
  EXPECT_EQ(Take(), "b2,a2");
  time.SetTimeScale(0);
  Frame(0.25);
  EXPECT_EQ(Take(), "");
  // The real-time wait began when stage 2 was noted, so 0.25 + 0.3 = 0.55 s passes its 0.5 s.
  Frame(0.3);
  EXPECT_EQ(Take(), "b3,a3");  // real time runs on at time scale 0
  Frame();
  EXPECT_EQ(Take(), "b4,a4");
}

Routine Starter(Scheduler& scheduler, Behaviour& other, std::vector<std::string>& log) {
  co_await NextFrame{};
  scheduler.StartRoutine(other, Stages(log, "late"));
  co_await NextFrame{};
}

// The routine named late belongs to b and is started from inside a's routine. It runs to its first
// wait at once, and its 0.5 s are over after the frames of 0.25 and 0.3 s.
TEST_F(SchedulerTest, ARoutineStartedDuringThePassFirstResumesInTheNextAndOneSwitchedOffEnds) {
  scheduler.StartRoutine(a, Starter(scheduler, b, record));
  Frame();
  EXPECT_EQ(Take(), "late1");
  Frame(0.25);
  Frame(0.3);
  EXPECT_EQ(Take(), "late2");

  scheduler.StartRoutine(c, Stages(record, "c"));
  switched_off.insert(&c);
  // The two frames add up to 0.6 s, enough to bring c2 if the routine of c were still alive.
  Frame(0.3);
  switched_off.clear();
  Frame(0.3);
  EXPECT_EQ(Take(), "c1,late3");  // c ended while switched off and stays ended
  // Stopping b's routines drops late while it waits for the next frame, so late4 is not noted.
  scheduler.StopRoutines(b);
  Frame();
  EXPECT_EQ(Take(), "");
}

}  // namespace
}  // namespace engine::testing
