// Copies handed out from a template's pool: each one starts as a new copy would, the removed one
// is gone for everything that referred to it, and laying and removing copies takes no memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "tests/engine/core/recorder.h"
#include "tests/engine/test_world.h"
#include "tests/support/allocation_counter.h"

namespace engine::testing {
namespace {

class CopyPool : public ::testing::Test {
 protected:
  void SetUp() override {
    Recorder::record = &record;
    // A piece as a track lays it: a root with a behaviour, a part with a trigger volume and a
    // reference back, and a hidden burst.
    Object& templates = world->CreateObject("templates");
    templates.SetActive(false);
    original = &world->CreateObject("piece", &templates);
    auto& root = original->AddComponent<Recorder>();
    root.label = "piece";
    root.value = 7;
    Object& part = world->CreateObject("part", original);
    part.AddComponent<Collider>().is_trigger = true;
    auto& inner = part.AddComponent<Recorder>();
    inner.label = "part";
    root.target = &part;
    root.peer = &inner;
    inner.target = original;  // inside the copied tree: a copy's points at the copy
    world->CreateObject("burst", original).SetActive(false);
    track = &world->CreateObject("track");
  }
  void TearDown() override { Recorder::record = nullptr; }

  std::string Take() {
    std::string joined;
    for (const auto& r : record)
      joined += (joined.empty() ? "" : ",") + r;
    record.clear();
    return joined;
  }

  std::vector<std::string> record;
  TestWorld world;
  Object* original = nullptr;
  Object* track = nullptr;
};

TEST_F(CopyPool, AKeptCopyStartsOverAsANewCopyAndTheRemovedOneIsGone) {
  world->Pool(*original, 1);
  Object& first = world->Copy(*original, track);
  const std::string first_steps = Take();
  EXPECT_EQ(first_steps, "piece:Awake value=7,piece:OnEnable,part:Awake value=0,part:OnEnable");
  world.Frames(1);
  Take();
  // What a run does to a laid piece: fields change, parts hide, calls are pending.
  auto* recorder = first.GetComponent<Recorder>();
  recorder->value = 99;
  recorder->Invoke("Ping", 0.5f);
  first.FindChild("part")->SetActive(false);
  first.FindChild("burst")->SetActive(true);
  Ref<Object> old_piece = &first;
  Ref<Recorder> old_recorder = recorder;
  Ref<Object> old_part = first.FindChild("part");
  world->Destroy(first);
  world.Frames(1);
  EXPECT_FALSE(old_piece);
  EXPECT_FALSE(old_recorder);
  EXPECT_FALSE(old_part);
  EXPECT_NE(Take().find("piece:OnDestroy,part:OnDestroy"), std::string::npos);

  Object& second = world->Copy(*original, track);
  EXPECT_EQ(&second, &first) << "the kept copy is handed out again";
  EXPECT_EQ(Take(), first_steps);
  auto* again = second.GetComponent<Recorder>();
  EXPECT_EQ(again->value, 7);
  Object* part = second.FindChild("part");
  ASSERT_NE(part, nullptr);
  EXPECT_TRUE(part->IsActiveInHierarchy());
  EXPECT_FALSE(second.FindChild("burst")->active_self());
  EXPECT_EQ(again->target.get(), part);
  EXPECT_EQ(again->peer.get(), part->GetComponent<Recorder>());
  EXPECT_EQ(part->GetComponent<Recorder>()->target.get(), &second);
  EXPECT_TRUE(part->GetComponent<Collider>()->is_trigger);
  EXPECT_EQ(second.copied_from(), original);
  EXPECT_EQ(second.path_segment(), "piece#2") << "the first copy's bare name is retired";
  world.Frames(60);
  EXPECT_EQ(again->calls, 0) << "the removed copy's call does not reach the new one";
  EXPECT_NE(Take().find("piece:Start value=7"), std::string::npos);
}

TEST_F(CopyPool, ACopyReshapedInItsLifeOrAfterTheTemplateChangedIsNotHandedOutAgain) {
  world->Pool(*original, 2);
  Object& grown = world->Copy(*original, track);
  world->CreateObject("extra", &grown);
  world->Destroy(grown);
  world.Frames(1);
  Object& next = world->Copy(*original, track);
  EXPECT_EQ(next.FindChild("extra"), nullptr);
  world->Destroy(next);
  world.Frames(1);
  // The template gains a part after its copies were made ahead.
  world->CreateObject("added", original);
  Object& later = world->Copy(*original, track);
  EXPECT_NE(later.FindChild("added"), nullptr);
  EXPECT_EQ(later.children().size(), 3u);
}

TEST_F(CopyPool, LayingAndRemovingCopiesFromAWarmPoolAllocatesNothing) {
  Recorder::record = nullptr;
  world->journal().SetRecording(false);
  world->Pool(*original, 4);
  track->ReserveChildren(4);
  std::vector<Object*> laid;
  laid.reserve(4);
  const auto lap = [&] {
    for (int i = 0; i < 3; ++i)
      laid.push_back(&world->Copy(*original, track));
    world.Frames(2);
    for (Object* piece : laid)
      world->Destroy(*piece);
    laid.clear();
    world.Frames(1);
  };
  // The first laps name the copies and fill the lists the world keeps of them.
  for (int i = 0; i < 3; ++i)
    lap();
  const std::size_t before = test_support::AllocationCount();
  for (int i = 0; i < 50; ++i)
    lap();
  EXPECT_EQ(test_support::AllocationCount() - before, 0u);
}

}  // namespace
}  // namespace engine::testing
