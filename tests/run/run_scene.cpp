/*
 * Builds by hand a complete small run for the controller's tests and gives them ways to steer and
 * read it. The RunScene constructor creates the objects, wires them into the controller's fields
 * and sets the tuning, but runs no frame; Begin runs the first one, so preferences and fields can
 * be changed between the two. From then on the track's pieces appear as children of the pieces
 * object, where Laid finds them. Get and Set reach the controller's fields by name through its
 * class information, and Calls reads what the service fakes have recorded.
 */
#include "tests/run/run_scene.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/audio/synth.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "language_sound/press_button.h"
#include "language_sound/sound_manager.h"
#include "run/auto_destroy.h"
#include "run/check_point.h"
#include "run/example_wall.h"
#include "run/part_rotation.h"
#include "run/pause.h"
#include "run/trigger_capsule.h"
#include "run/trigger_example_door.h"
#include "run/trigger_money.h"
#include "run/trigger_stone.h"
#include "run/tutorial.h"
#include "scenes/advert_wiring.h"
#include "scenes/starbore_game.h"
#include "services/interstitial.h"
#include "services/rewarded.h"
#include "tests/services/service_calls.h"

namespace starbore::testing {
namespace {

// The states carry nothing but their names, which is enough for tests that check which state is
// playing. The list is taken by value so that the names can be moved out of it.
engine::Animator& AddAnimator(engine::Object& object, std::vector<std::string> states) {
  auto& animator = object.AddComponent<engine::Animator>();
  for (std::string& name : states) {
    engine::AnimationState state;
    state.name = std::move(name);
    animator.states.push_back(std::move(state));
  }
  return animator;
}

// A trigger box that is thin along z, the direction of the run. The reference returned lets a
// caller replace the size, as the checkpoint does.
engine::Collider& AddBox(engine::Object& object) {
  auto& box = object.AddComponent<engine::Collider>();
  box.shape = engine::Collider::Shape::kBox;
  box.is_trigger = true;
  box.size = {1, 1, 0.4f};
  return box;
}

}  // namespace

// RunScene holds its world as a member, so the classes are registered before its constructor body
// adds the first game component.
RunWorld::RunWorld() {
  RegisterGameClasses();
}

// Every reference between objects is in place before Begin runs the first frame. The pointers kept
// in the members are plain views of objects that live in the world.
RunScene::RunScene(RunSceneOptions options) {
  engine::World& w = game.world();
  // Seeded before anything is laid, so that the same options give the same track on each run.
  w.random().Seed(options.seed);
  EXPECT_EQ(fakes.SetState("ads", {{"interstitial_loaded", true}, {"rewarded_loaded", true}}), "");
  game.prefs().SetString("Language", "ENG");
  game.prefs().SetInt("Graphics", 1);

  w.BeginAssembly();
  // Inactive objects are the ones a test expects to be switched on later, such as windows, bursts
  // and comic pages, or ones kept out of play, such as the template holder.
  auto make = [&w](const char* name, engine::Object* parent = nullptr, bool active = true) {
    engine::Object& o = w.CreateObject(name, parent);
    if (!active)
      o.SetActive(false);
    return &o;
  };
  auto label = [&w](const char* name, engine::Object* parent) {
    return &w.CreateObject(name, parent).AddComponent<engine::Label>();
  };

  // Both singletons exist or neither does; without them the rewarded and interstitial members stay
  // null.
  if (options.adverts) {
    rewarded = make("Rewarded");
    rewarded->AddComponent<Rewarded>().returns = GameAdvertReturns();
    interstitial = make("Interstitial");
    interstitial->AddComponent<Interstitial>().returns = GameAdvertReturns();
  }

  engine::Object* game_root = make("Game");
  auto& c = game_root->AddComponent<Controller>();
  controller = &c;

  carrier = make("Carrier");
  c.controllerTr = carrier;
  c.controllerRigidBody = &carrier->AddComponent<engine::Rigidbody>();
  ball = make("Ball", carrier);
  ball->SetTag("Player");
  // The ball hangs 1.4 below the carrier's axis, so turning the carrier about z swings it round
  // the tunnel. The stone's body below uses the same offset and so lies in the path of an unturned
  // ball.
  ball->node().SetLocalPosition({0, -1.4f, 0});
  auto& sphere = ball->AddComponent<engine::Collider>();
  sphere.radius = 0.3f;
  c.sphereTr = ball;
  for (const char* name : {"Ball0", "Ball1", "Ball2"})
    c.balls.emplace_back(make(name, ball, false));
  high = make("High", carrier);
  high->node().SetLocalPosition({0, 0, -3});
  low = make("Low", carrier, false);
  low->node().SetLocalPosition({0, 0, -3});
  c.HighGraphics = high;
  c.LowGraphics = low;
  c.cameraTr = high;
  for (const char* name : {"Sky0", "Sky1"})
    c.parentSkybox.emplace_back(make(name, nullptr, false));
  // Laid reads the children of this object, so nothing but laid pieces should be put under it.
  pieces = make("Parts");
  c.parentParts = pieces;

  // Templates live under an inactive holder; the ones laid without activation are active
  // themselves, so that their copies are live under the track's parent.
  engine::Object* templates = make("Templates", nullptr, false);
  // Each template gets this component, so each copy laid from it can remove itself. That is why a
  // test should ask Laid again after running frames and not keep old pointers.
  auto remover = [](engine::Object* o) {
    auto& r = o->AddComponent<AutoDestroy>();
    r.optimizationTime = 0.5f;
    r.maximumOffset = 6;
  };
  for (const char* name : {"Segment0", "Segment1"}) {
    engine::Object* segment = make(name, templates);
    remover(segment);
    c.trumpet.emplace_back(segment);
  }
  {
    engine::Object* stone = make("Stone", templates);
    remover(stone);
    engine::Object* body = make("StoneBody", stone);
    body->node().SetLocalPosition({0, -1.4f, 0});
    auto& trigger = body->AddComponent<TriggerStone>();
    AddBox(*body);
    body->AddComponent<engine::MeshRenderer>();
    trigger.Part = make("StoneMesh", body);
    trigger.Particle = make("StoneBurst", body, false);
    c.parts.emplace_back(stone);
  }
  {
    // The wall and the checkpoint are the two templates that are inactive themselves, so their
    // copies have to be switched on when they are laid.
    engine::Object* wall = make("Wall", templates, false);
    remover(wall);
    auto& barrier = wall->AddComponent<ExampleWall>();
    wall->AddComponent<PartRotation>();
    wall->AddComponent<engine::MeshRenderer>();
    barrier.Particle = make("WallBurst", wall, false);
    // Three doors share the circle evenly at 0, 120 and 240 degrees. Each points back to its wall,
    // and doors and doorsMesh are filled together so that an index means the same door in both.
    for (int i = 0; i < 3; ++i) {
      engine::Object* door = make("Door", wall);
      door->node().SetLocalEuler({0, 0, 120.0f * static_cast<float>(i)});
      auto& trigger = door->AddComponent<TriggerExampleDoor>();
      trigger.Wall = wall;
      AddBox(*door);
      barrier.doors.emplace_back(&trigger);
      engine::Object* panel = make("Panel", door);
      panel->AddComponent<engine::MeshRenderer>();
      barrier.doorsMesh.emplace_back(panel);
    }
    // The second barrier has no doors: its body is a stone trigger whose Part is the body itself,
    // not a child mesh as in the stone. It goes into exampleWall at index 1, after the wall.
    engine::Object* spinner = make("Spinner", templates);
    remover(spinner);
    spinner->AddComponent<PartRotation>();
    engine::Object* body = make("SpinnerBody", spinner);
    auto& trigger = body->AddComponent<TriggerStone>();
    AddBox(*body);
    trigger.Part = body;
    trigger.Particle = make("SpinnerBurst", body, false);
    body->AddComponent<engine::MeshRenderer>();
    make("SpinnerArm", body)->AddComponent<engine::MeshRenderer>();
    c.exampleWall = {wall, spinner};
  }
  {
    engine::Object* diamond = make("Diamond", templates);
    remover(diamond);
    engine::Object* body = make("DiamondBody", diamond);
    auto& trigger = body->AddComponent<TriggerMoney>();
    AddBox(*body);
    trigger.money = make("DiamondMesh", body);
    trigger.Particle = make("DiamondBurst", body, false);
    c.Money = diamond;
  }
  {
    engine::Object* capsule = make("Capsule", templates);
    remover(capsule);
    engine::Object* body = make("CapsuleBody", capsule);
    auto& trigger = body->AddComponent<TriggerCapsule>();
    AddBox(*body);
    trigger.capsule = make("CapsuleMesh", body);
    trigger.Particle = make("CapsuleBurst", body, false);
    c.Capsule = capsule;
  }
  {
    engine::Object* gate = make("Checkpoint", templates, false);
    remover(gate);
    auto& check = gate->AddComponent<CheckPoint>();
    // The usual box reaches 0.5 from its centre, short of a ball 1.4 off the axis. At 4 by 4 it
    // reaches 2, beyond the ball's far edge at 1.4 + 0.3 = 1.7 whichever way the carrier is
    // turned.
    AddBox(*gate).size = {4, 4, 0.4f};
    check.Particle = make("GateBurst", gate, false);
    c.Checkpoint = gate;
  }
  for (int i = 0; i < 2; ++i) {
    c.colorMaterials.push_back(std::make_shared<engine::Material>("Stone" + std::to_string(i)));
    c.colorMaterialsPartRot.push_back(
        std::make_shared<engine::Material>("Spinner" + std::to_string(i)));
  }
  // Generated tones fill the audio fields, so the scene needs no sound files.
  for (int i = 0; i < 5; ++i)
    c.gameAudio.push_back(engine::MakeTone("Run" + std::to_string(i), 0.2, 220, 0.1f));
  c.Comixmusic = {engine::MakeTone("Comix0", 0.2, 330, 0.1f),
                  engine::MakeTone("Comix1", 0.2, 440, 0.1f)};
  c.lose = engine::MakeTone("Lose", 0.2, 110, 0.1f);

  // Tuning: 3-unit slots, obstacles at most every slot, diamonds every third slot.
  c.accelerationRun = 1;
  // Tests lean on this tuning: one counts on the first gate standing at 22.5, so a change here can
  // move the gate and break the timing written there.
  c.distanceBetweenParts = 3;
  c.checkpointFrequency = 12;
  c.partsFrequency = 2;
  c.moneyFrequency = 8;
  // The field's name is spelled with a Cyrillic letter that looks like a Latin C; copy it, as a
  // typed Latin one names no such field. The comic tests expect 2 after one step down from this 3.
  c.trumberСhange = 3;
  c.emptinessBeginGame = 2;
  c.emptinessFrontBarrier = 6;
  c.emptinessAfterBarrier = 1;

  engine::Object* ui = make("Canvas");
  c.timerText = label("Timer", ui);
  c.timerText_0 = label("Elapsed", ui);
  c.CheckPoint = label("CheckpointLabel", ui);
  c.TimerBarrierBackgroung = make("TimerBackground", ui);
  c.Diamonds = make("Diamonds", ui);
  c.Diamonds->AddComponent<engine::Label>();
  c.ExampleInUI = &make("Example", ui)->AddComponent<engine::Image>();
  engine::Object* panel = make("TimerPanel", ui);
  c.ExampleLvl0 = &panel->AddComponent<engine::Image>();
  // The state's name has to match the one the controller plays, which the BonusTime test reads
  // back.
  AddAnimator(*panel, {"TimerBarrierAddBonusTime"});
  c.TextAddTime = make("TimeChange", ui);
  c.TextAddTime->AddComponent<engine::Label>();
  for (const char* name : {"Gauge0", "Gauge1"}) {
    engine::Object* gauge = make(name, ui);
    gauge->AddComponent<engine::Image>().fill_method = engine::Image::FillMethod::kRadial;
    c.timerIndicator.emplace_back(gauge);
  }
  c.MoneyText = make("ResultDiamonds", ui);
  c.MoneyText->AddComponent<engine::Label>();
  auto& slider = make("ControlPanel", ui)->AddComponent<engine::Slider>();
  slider.min_value = -1;
  slider.max_value = 1;
  c.ControlPanel = &slider;
  c.ContinueGame = make("Continue", ui, false);
  // The index is the page number given to ClosedComix and the digit in the stored key, so page 3
  // needs all four entries.
  for (const char* name : {"Comix0", "Comix1", "Comix2", "Comix3"})
    c.Comix.emplace_back(make(name, ui, false));
  c.gameOverGo = make("Results", ui, false);
  c.miniTimer = &AddAnimator(*make("MiniTimer", ui), {"Hide"});
  // The score and the message sit inside the closed results window; their text is written at the
  // time-out, before the window opens, and tests read it from there.
  c.timeScore = label("Score", c.gameOverGo.get());
  c.message = label("Message", c.gameOverGo.get());
  c.leaderboardId = "board";

  engine::Object* pause_window = make("PauseWindow", ui, false);
  AddAnimator(*pause_window, {"AnimPause", "AnimPause_false"});
  pause_window->AddComponent<Pause>().controller = &c;
  c.PauseWindows = pause_window;

  engine::Object* tutorial_window = make("TutorialWindow", ui, false);
  AddAnimator(*tutorial_window, {"Hide"});
  auto& tutorial = tutorial_window->AddComponent<Tutorial>();
  tutorial.controller = &c;
  tutorial.button = &make("Next", tutorial_window)->AddComponent<PressButton>();
  tutorial.angleLogo = make("Logo", tutorial_window);
  tutorial.Message1 = make("Message1", tutorial_window, false);
  tutorial.Message2 = make("Message2", tutorial_window, false);
  tutorial.Message3 = make("Message3", tutorial_window, false);
  c.tutorialGo = tutorial_window;
  w.EndAssembly();
  // No music manager in this scene: the run music never reaches its end.
  SoundManager::LengthMusic = 100;
}

// Kept apart from the constructor because the controller reads its starting preferences in this
// frame; a test sets Tutorial0 or Comix1 first.
void RunScene::Begin() {
  game.Frames(1);
}

std::vector<engine::ValueList> RunScene::Calls(std::string_view service, std::string_view call) {
  return CallsOf(game.world(), service, call);
}

// The name must be that of a bound field, because the result of the lookup is used directly.
engine::Value RunScene::Get(std::string_view field) const {
  return controller->Class().FindField(field)->get(controller);
}

// A refused value comes back as an error text, which fails the test with the field's name but lets
// it go on.
void RunScene::Set(std::string_view field, engine::Value value) {
  const std::string error =
      controller->Class().FindField(field)->set(controller, value, game.world());
  EXPECT_EQ(error, "") << field;
}

// The field must hold a floating value: values carry a double, which is narrowed here. Whole
// numbers are carried as 64-bit integers and go through GetInt.
float RunScene::GetFloat(std::string_view field) const {
  const engine::Value value = Get(field);
  return static_cast<float>(*value.As<double>());
}

int RunScene::GetInt(std::string_view field) const {
  return static_cast<int>(*Get(field).As<std::int64_t>());
}

std::vector<engine::Object*> RunScene::Laid(std::string_view template_name) const {
  std::vector<engine::Object*> found;
  for (const auto& child : pieces->children()) {
    // A destroyed piece can still be listed among the children for a while, so it is passed over.
    // Copies keep the name of their template, which is what makes the comparison work.
    if (!child->IsPendingDestroy() && child->name() == template_name)
      found.push_back(child.get());
  }
  return found;
}

std::vector<engine::Object*> RunScene::Laid() const {
  std::vector<engine::Object*> found;
  for (const auto& child : pieces->children()) {
    if (!child->IsPendingDestroy())
      found.push_back(child.get());
  }
  return found;
}

// Only z changes, so the carrier keeps its place across the tunnel.
void RunScene::PlaceCarrier(float z) {
  engine::Vec3 p = carrier->node().position();
  p.z = z;
  carrier->node().SetPosition(p);
}

// Both must be zero: with the speed alone cleared, the acceleration would build it up again.
void RunScene::HoldBall() {
  controller->accelerationRun = 0;
  controller->speedRun = 0;
}

// The object must carry a label itself; one on a child is not looked for.
const std::string& RunScene::TextOn(const engine::Ref<engine::Object>& object) const {
  return object->GetComponent<engine::Label>()->text;
}

}  // namespace starbore::testing
