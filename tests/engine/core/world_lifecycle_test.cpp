/*
 * Checks the order in which a world sends lifecycle steps to behaviours, and how objects are
 * copied, destroyed, found and kept over a scene switch. Recorder behaviours write their steps
 * into a record the fixture owns, and Take turns it into one line to compare and empties it.
 * Activation takes effect at once, while Destroy and LoadScene wait for a frame to run, so the
 * tests look at the world both before and after Frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/engine/core/recorder.h"
#include "tests/engine/test_world.h"

namespace engine::testing {
namespace {

// Notes which object the world names as acting while each of its steps runs.
class ActingProbe : public Behaviour {
  ENGINE_CLASS(ActingProbe, Behaviour)
 public:
  // Must be set before the first frame, because Note writes through it without a check.
  std::vector<std::string>* seen = nullptr;
  void Start() override {
    Note("Start");
    // The delay of 0 does not run the call inside Start: it comes after the first round of Update
    // and before the second.
    Invoke("Later", 0);
  }
  void Update() override { Note("Update"); }
  void Later() { Note("Later"); }
  void Note(const char* step) {
    const Object* acting = world().acting();
    seen->push_back(std::string(step) + ":" + (acting ? acting->name() : "none"));
  }
};
ENGINE_DEFINE_CLASS(ActingProbe)
void ActingProbe::Bind(ClassBinder<ActingProbe>& bind) {
  // Invoke finds a method by its name, so Later has to be bound under the same text that Start
  // passes.
  bind.Method("Later", &ActingProbe::Later);
}

class WorldLifecycle : public ::testing::Test {
 protected:
  void SetUp() override { Recorder::record = &record; }
  // Recorders reach the record through a static pointer. Clearing it here, before the members are
  // destroyed, keeps steps sent during the world's end from being noted.
  void TearDown() override { Recorder::record = nullptr; }

  // Steps recorded since the last call, as one comma-separated line.
  std::string Take() {
    std::string joined;
    for (const auto& r : record)
      joined += (joined.empty() ? "" : ",") + r;
    record.clear();
    return joined;
  }

  std::vector<std::string> record;
  TestWorld world;
};

TEST_F(WorldLifecycle, SceneBuilderFillsFieldsBeforeCreationStepsAndStartsBeforeFirstFrameStep) {
  world->RegisterScene("S", [](World& w) {
    for (const char* name : {"a", "b"}) {
      // Label and value are set after AddComponent has returned, yet Awake already reports them.
      // The world therefore holds back Awake and OnEnable until the builder is done, then runs
      // both for a before it turns to b.
      auto& r = w.CreateObject(name).AddComponent<Recorder>();
      r.label = name;
      r.value = 7;
    }
  });
  ASSERT_TRUE(world->OpenScene("S"));
  EXPECT_EQ(Take(), "a:Awake value=7,a:OnEnable,b:Awake value=7,b:OnEnable");
  // A fixed step as long as a frame gives exactly one FixedUpdate in the frame below.
  world->time().SetFixedDeltaTime(1.0f / 60.0f);
  world.Frames(1);
  EXPECT_EQ(Take(),
            "a:Start value=7,b:Start value=7,a:FixedUpdate,b:FixedUpdate,a:Update,b:Update,"
            "a:LateUpdate,b:LateUpdate,a:OnGui,b:OnGui");
}

TEST_F(WorldLifecycle, CopyRunsCreationAtOnceAndStartSeesFieldsTheCreatorSet) {
  Object& original = world->CreateObject("template");
  auto& r = original.AddComponent<Recorder>();
  r.label = "t";
  // The copy takes over the inactive state, so it gets no creation steps until it is activated.
  // That leaves the steps of the copy apart from those of the original, which the next Take
  // discards.
  original.SetActive(false);
  Take();

  Object& copy = world->Copy(original);
  EXPECT_FALSE(copy.active_self());
  copy.SetActive(true);
  EXPECT_EQ(Take(), "t:Awake value=0,t:OnEnable");
  // Awake has already run with value 0; Start waits for the next frame and so sees 42.
  copy.GetComponent<Recorder>()->value = 42;
  world.Frames(1);
  EXPECT_NE(Take().find("t:Start value=42"), std::string::npos);
  EXPECT_EQ(copy.copied_from(), &original);
}

TEST_F(WorldLifecycle, CopyPointsInnerReferencesAtTheCopyAndKeepsOuterOnes) {
  Object& outside = world->CreateObject("outside");
  Object& original = world->CreateObject("piece");
  Object& part = world->CreateObject("part", &original);
  auto& root_rec = original.AddComponent<Recorder>();
  auto& part_rec = part.AddComponent<Recorder>();
  // Two references point into the copied tree, one at an object and one at a component, and the
  // third points out of it. The first two must lead to the matching parts of the copy, and the
  // third must still lead to outside.
  root_rec.target = &part;
  root_rec.peer = &part_rec;
  part_rec.target = &outside;

  Object& copy = world->Copy(original);
  auto* copy_root = copy.GetComponent<Recorder>();
  Object* copy_part = copy.FindChild("part");
  ASSERT_NE(copy_part, nullptr);
  EXPECT_EQ(copy_root->target.get(), copy_part);
  EXPECT_EQ(copy_root->peer.get(), copy_part->GetComponent<Recorder>());
  EXPECT_EQ(copy_part->GetComponent<Recorder>()->target.get(), &outside);
}

TEST_F(WorldLifecycle, CopiesOfOneNameGetDistinctLastingPathSegments) {
  Object& parent = world->CreateObject("parent");
  Object& a = world->CreateObject("x", &parent);
  Object& b = world->CreateObject("x", &parent);
  EXPECT_EQ(a.path_segment(), "x");
  EXPECT_NE(b.path_segment(), "x");
  const std::string b_segment = b.path_segment();
  // Destroying a removes the holder of the segment x, but b must keep the segment it was given,
  // and a later x must not be handed the one b holds.
  world->Destroy(a);
  world.Frames(1);
  Object& c = world->CreateObject("x", &parent);
  EXPECT_EQ(b.path_segment(), b_segment);
  EXPECT_NE(c.path_segment(), b_segment);
}

TEST_F(WorldLifecycle, DestroyWaitsForTheSafePointAndClearsReferences) {
  Object& doomed = world->CreateObject("doomed");
  auto& r = doomed.AddComponent<Recorder>();
  r.label = "d";
  world.Frames(1);
  Take();
  // A Ref turns false once its object is gone. The plain references doomed and r do not, so they
  // must not be used after the next frame.
  Ref<Object> ref = &doomed;
  world->Destroy(doomed);
  EXPECT_TRUE(ref);  // still there until the frame's end
  world.Frames(1);
  EXPECT_FALSE(ref);
  const std::string steps = Take();
  // The steps are searched for and not compared whole, since other steps of the same frame may be
  // in the record too.
  EXPECT_NE(steps.find("d:OnDisable,d:OnDestroy"), std::string::npos) << steps;
}

TEST_F(WorldLifecycle, InactiveObjectsWakeOnFirstActivationAndStartOnce) {
  Object& sleeper = world->CreateObject("sleeper");
  // Switched off before the component is added, so that adding it sends no Awake or OnEnable.
  sleeper.SetActive(false);
  sleeper.AddComponent<Recorder>().label = "s";
  world.Frames(2);
  EXPECT_EQ(Take(), "");
  sleeper.SetActive(true);
  EXPECT_EQ(Take(), "s:Awake value=0,s:OnEnable");
  world.Frames(1);
  sleeper.SetActive(false);
  sleeper.SetActive(true);
  world.Frames(1);
  const std::string steps = Take();
  // Start is the only recorded step with a capital S, and the label is a lower-case s, so counting
  // that letter counts starts.
  EXPECT_EQ(std::count(steps.begin(), steps.end(), 'S'), 1) << steps;  // one "Start"
  EXPECT_NE(steps.find("s:OnDisable,s:OnEnable"), std::string::npos);
}

TEST_F(WorldLifecycle, SceneSwitchHappensAtTheSafePointAndKeepsMarkedObjects) {
  world->RegisterScene("One", [](World& w) {
    w.CreateObject("stays").AddComponent<Recorder>().label = "k";
    w.CreateObject("goes").AddComponent<Recorder>().label = "g";
  });
  world->RegisterScene(
      "Two", [](World& w) { w.CreateObject("new").AddComponent<Recorder>().label = "n"; });
  world->OpenScene("One");
  world->KeepAcrossScenes(*world->Find("stays"));
  world.Frames(1);
  Take();
  // LoadScene only asks for the switch: the active scene is still One until a frame has run.
  world->LoadScene("Two");
  EXPECT_EQ(world->active_scene_name(), "One");
  world.Frames(1);
  EXPECT_EQ(world->active_scene_name(), "Two");
  EXPECT_NE(world->Find("stays"), nullptr);
  EXPECT_EQ(world->Find("goes"), nullptr);
  const auto& events = world->journal().events();
  const auto scenes = std::count_if(events.begin(), events.end(), [](const JournalEvent& e) {
    return e.kind == JournalEvent::Kind::kScene;
  });
  // One event comes from opening One and one from the switch to Two.
  EXPECT_EQ(scenes, 2);
}

TEST_F(WorldLifecycle, AsyncLoadReportsProgressAndHoldsWhereTold) {
  world->RegisterScene("A", [](World&) {});
  world->RegisterScene("B", [](World&) {});
  world->OpenScene("A");
  // The hold is placed before the load exists and still applies to it. After two seconds of frames
  // the progress stands at 0.3, and the release lets it run on to the switch.
  world->HoldLoad("B", 0.3f);
  auto load = world->LoadSceneAsync("B");
  world.Frames(120);
  EXPECT_FLOAT_EQ(load->progress, 0.3f);
  EXPECT_EQ(world->active_scene_name(), "A");
  world->ReleaseLoad("B");
  world.Frames(60);
  EXPECT_TRUE(load->is_done);
  EXPECT_EQ(world->active_scene_name(), "B");
}

TEST_F(WorldLifecycle, PauseReachesBehavioursThatAsk) {
  world->CreateObject("p").AddComponent<Recorder>().label = "p";
  Take();
  world->SetPaused(true);
  // A repeated pause changes nothing, so behaviours hear of it once.
  world->SetPaused(true);
  world->SetPaused(false);
  EXPECT_EQ(Take(), "p:Pause,p:Resume");
}

TEST_F(WorldLifecycle, EachStepRunsWithItsOwnObjectActing) {
  std::vector<std::string> seen;
  for (const char* name : {"a", "b"})
    world->CreateObject(name).AddComponent<ActingProbe>().seen = &seen;
  world.Frames(2);
  // Each step names its own object, including the delayed call, which runs outside the usual
  // rounds of Start and Update.
  EXPECT_EQ(seen, (std::vector<std::string>{"Start:a", "Start:b", "Update:a", "Update:b", "Later:a",
                                            "Later:b", "Update:a", "Update:b"}));
  EXPECT_EQ(world->acting(), nullptr) << "no object acts between steps";
}

TEST_F(WorldLifecycle, FindPrefersActiveObjectsAndFindComponentsListsActiveFirst) {
  Object& hidden = world->CreateObject("twin");
  hidden.AddComponent<Quiet>();
  hidden.SetActive(false);
  Object& shown = world->CreateObject("twin");
  shown.AddComponent<Quiet>();
  EXPECT_EQ(world->Find("twin"), &shown);
  // The flag asks for inactive objects as well. The hidden twin was created first, so finding the
  // shown one in front proves that active objects lead, whatever the order of creation.
  auto found = world->FindComponents(Quiet::StaticClass(), true);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(&found[0]->object(), &shown);
  EXPECT_EQ(world->FindComponents(Quiet::StaticClass(), false).size(), 1u);
  shown.SetActive(false);
  // With no active twin left, Find falls back to an inactive one, here the first created.
  EXPECT_EQ(world->Find("twin"), &hidden);
}

}  // namespace
}  // namespace engine::testing
