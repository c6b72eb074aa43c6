/*
 * Checks callbacks that may outlive their target or arrive on another thread, and a member that
 * stays behind when its holder is copied. GuardedCall binds an object to one of its methods; the
 * call goes through while the object lives and does nothing afterwards. For a component, a call
 * from a worker thread waits for the world's next frame, while one from the main thread runs at
 * once. The component writes its steps and answers to one shared list, so the tests can read their
 * order from it.
 */
#include "engine/core/guarded_call.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/class_binder.h"
#include "engine/core/not_copied.h"
#include "tests/engine/test_world.h"

namespace engine::testing {
namespace {

// A tracked object that is not a component, so the guard is tried without a world or frames.
struct Listener : Tracked {
  std::string heard;
  void Hear(const std::string& text, double amount) { heard += text + std::to_string(amount); }
};

TEST(GuardedCall, CallsItsTargetWhileItLivesAndNothingOnceItIsGone) {
  auto listener = std::make_unique<Listener>();
  const std::function<void(const std::string&, double)> callback =
      GuardedCall(*listener, &Listener::Hear);
  callback("coins", 2);
  EXPECT_EQ(listener->heard, "coins2.000000");

  listener.reset();
  callback("late", 1);  // would write into freed memory if it were not guarded
  // A new object in the freed slot is another generation: the old callback does not find it.
  auto newer = std::make_unique<Listener>();
  callback("stale", 3);
  EXPECT_EQ(newer->heard, "");
}

// Hears a service's answer and notes when, as whom and on which thread it ran, between its own
// frame steps.
class Ear : public Behaviour {
  ENGINE_CLASS(Ear, Behaviour)
 public:
  // Owned by the test and used unchecked, so it must be set before the first frame runs Start.
  std::vector<std::string>* notes = nullptr;
  std::thread::id heard_on;
  void Start() override { notes->push_back("start"); }
  void Update() override { notes->push_back("update " + std::to_string(world().frame())); }
  void Hear(const std::string& text) {
    heard_on = std::this_thread::get_id();
    // Null when no object is acting, which the note then spells as "none".
    const Object* acting = world().acting();
    notes->push_back(text + " in frame " + std::to_string(world().frame()) + " as " +
                     (acting ? acting->name() : "none"));
  }
};
ENGINE_DEFINE_CLASS(Ear)
void Ear::Bind(ClassBinder<Ear>&) {}

TEST(GuardedCall, ACallFromAnotherThreadRunsOnTheMainThreadInFrameOrder) {
  TestWorld world;
  std::vector<std::string> notes;
  Ear& ear = world->CreateObject("Ear").AddComponent<Ear>();
  ear.notes = &notes;
  const std::function<void(const std::string&)> answer = GuardedCall(ear, &Ear::Hear);
  // Joining first means the call has been posted, and the list can be read without a race, before
  // the checks below.
  std::thread([&] { answer("signed in"); }).join();
  EXPECT_TRUE(notes.empty()) << "nothing of the component ran on the worker";
  world.Frames(1);
  // Posted callbacks run right after the input sample: before the start steps and the frame step.
  EXPECT_EQ(notes, (std::vector<std::string>{"signed in in frame 1 as Ear", "start", "update 1"}));
  EXPECT_EQ(ear.heard_on, std::this_thread::get_id());

  // No frame has run since, so the world still counts frame 1.
  answer("on the main thread");
  EXPECT_EQ(notes.back(), "on the main thread in frame 1 as Ear") << "runs at once";

  // The first thread is joined before the second starts, which fixes the order of posting that the
  // notes must then show.
  std::thread([&] { answer("first"); }).join();
  std::thread([&] { answer("second"); }).join();
  world.Frames(1);
  EXPECT_EQ(notes, (std::vector<std::string>{"signed in in frame 1 as Ear", "start", "update 1",
                                             "on the main thread in frame 1 as Ear",
                                             "first in frame 2 as Ear", "second in frame 2 as Ear",
                                             "update 2"}));

  // The frame after Destroy lets the removal finish before the answer is posted. The list is
  // cleared afterwards, so whatever that frame noted cannot fail the last check.
  world->Destroy(ear.object());
  world.Frames(1);
  std::thread([&] { answer("too late"); }).join();
  notes.clear();
  world.Frames(1);
  EXPECT_TRUE(notes.empty()) << "an answer to a removed component is dropped on the main thread";
}

struct Holder {
  int setting = 0;
  NotCopied<std::string> resource;
};

TEST(NotCopied, ACopyOfItsHolderStartsEmptyAndTheOriginalKeepsItsOwn) {
  Holder original;
  original.setting = 4;
  original.resource = std::make_unique<std::string>("advert");
  // Holder declares no copy constructor; the implicit one copies the setting, while the wrapper's
  // own copy comes out empty instead of sharing or duplicating the string.
  const Holder copy = original;
  EXPECT_EQ(copy.setting, 4);
  EXPECT_FALSE(copy.resource);
  ASSERT_TRUE(original.resource);
  EXPECT_EQ(*original.resource, "advert");
}

}  // namespace
}  // namespace engine::testing
