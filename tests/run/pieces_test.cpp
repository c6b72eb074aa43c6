/*
 * Drives pickups, obstacles, spinners, the remover and the barrier wall through frames and trigger
 * contacts, and checks their effect on a shared controller. The fixture holds one world, one
 * minimal controller and one ball probe; a probe move is a physics step plus a frame, so the order
 * of moves decides which enters and leaves a piece sees. Speed tells the collision kinds apart:
 * 2.5 becomes 3.5 for an obstacle and 4.5 for a closed door. Random choices are predicted by
 * copying the world's generator just before the piece draws.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "run/anim_money.h"
#include "run/auto_destroy.h"
#include "run/example_wall.h"
#include "run/part_rotation.h"
#include "run/rotate_object.h"
#include "run/trigger_capsule.h"
#include "run/trigger_example_door.h"
#include "run/trigger_money.h"
#include "run/trigger_stone.h"
#include "tests/run/minimal_controller.h"

namespace starbore::testing {
namespace {

engine::Collider& AddBoxTrigger(engine::Object& object, engine::Vec3 size) {
  auto& box = object.AddComponent<engine::Collider>();
  box.shape = engine::Collider::Shape::kBox;
  box.size = size;
  box.is_trigger = true;
  return box;
}

engine::Object& AddChild(GameWorld& game, engine::Object& parent, const std::string& name,
                         bool active) {
  engine::Object& child = game->CreateObject(name, &parent);
  child.SetActive(active);
  return child;
}

// A pickup or obstacle laid at z 10: a box trigger, a visible body and an inactive burst.
struct Piece {
  engine::Object* object;
  engine::Object* body;
  engine::Object* particle;
  engine::Collider* trigger;
};

// Only the common shell is built here. The test adds the script and its links before the next
// frame, so that the script's start step finds them in place. The burst starts inactive so that
// its switching on can be seen.
Piece MakePiece(GameWorld& game, const std::string& name) {
  engine::Object& object = game->CreateObject(name);
  object.node().SetLocalPosition({0, 0, 10});
  return {&object, &AddChild(game, object, "Body", true),
          &AddChild(game, object, "Particle", false), &AddBoxTrigger(object, {2, 2, 1})};
}

struct PiecesTest : ::testing::Test {
  // Declaration order matters: the controller and the probe are built from the world, and the
  // probe's constructor already runs a frame.
  GameWorld game;
  Controller& controller = MakeMinimalController(game);
  BallProbe ball{game, "Player"};

  TriggerStone& MakeStone(Piece& piece) {
    auto& stone = piece.object->AddComponent<TriggerStone>();
    stone.controller = &controller;
    stone.Part = piece.body;
    stone.Particle = piece.particle;
    return stone;
  }
  // In and out of the piece at z 10.
  void Touch() { ball.MoveTo({0, 0, 10}); }
  void Leave() { ball.MoveTo({0, 0, 0}); }
};

TEST_F(PiecesTest, ObstacleCostsTwoSecondsPerTouchAndBreaksAtTheSecond) {
  Piece piece = MakePiece(game, "Stone");
  TriggerStone& stone = MakeStone(piece);
  Leave();

  Touch();
  EXPECT_FLOAT_EQ(controller.timerLvl0, 28);
  EXPECT_FLOAT_EQ(controller.speedRun, 3.5f);  // the obstacle kind of collision response
  EXPECT_TRUE(piece.body->active_self());
  EXPECT_FALSE(piece.particle->active_self());
  EXPECT_TRUE(piece.trigger->enabled());

  Leave();
  // Back to the starting speed, or the 3.5 left by the first hit would satisfy the check below
  // without a second response.
  controller.speedRun = 2.5f;
  // This hit comes two frames after the first, well inside the half-second lockout, and still
  // counts because leaving lifts the lockout.
  Touch();
  EXPECT_FLOAT_EQ(controller.timerLvl0, 26);
  EXPECT_FLOAT_EQ(controller.speedRun, 3.5f);
  EXPECT_EQ(stone.stop_count(), 2);
  EXPECT_FALSE(piece.body->active_self());
  EXPECT_TRUE(piece.particle->active_self());
  EXPECT_FALSE(piece.trigger->enabled());

  // Broken for good: later passes cost nothing.
  game.Seconds(1);
  // The second that just passed outlasts the lockout, so it isn't the lockout that keeps the timer
  // at 26.
  Leave();
  Touch();
  EXPECT_FLOAT_EQ(controller.timerLvl0, 26);
}

TEST_F(PiecesTest, ObstacleIgnoresASecondEnterWithinHalfASecondWithoutALeave) {
  Piece piece = MakePiece(game, "Stone");
  TriggerStone& stone = MakeStone(piece);
  Touch();
  game.Seconds(0.3);
  // The ball never left, so physics has no new enter to report; the test calls the handler itself.
  stone.OnTriggerEnter(ball.collider());
  EXPECT_FLOAT_EQ(controller.timerLvl0, 28);
  EXPECT_EQ(stone.stop_count(), 1);
  // The lockout ends 0.5 s after the counted hit even while the ball stays inside.
  game.Seconds(0.3);
  // At 0.6 s the hit counts again. Had the ignored enter at 0.3 s restarted the lockout, only 0.3
  // s would have passed and the timer would stay at 28.
  stone.OnTriggerEnter(ball.collider());
  EXPECT_FLOAT_EQ(controller.timerLvl0, 26);
  EXPECT_EQ(stone.stop_count(), 2);
}

TEST_F(PiecesTest, CapsuleAddsFourSecondsOnce) {
  Piece piece = MakePiece(game, "Capsule");
  auto& capsule = piece.object->AddComponent<TriggerCapsule>();
  capsule.controller = &controller;
  capsule.capsule = piece.body;
  capsule.Particle = piece.particle;
  controller.timerLvl0 = 3.5f;
  Touch();
  EXPECT_FLOAT_EQ(controller.timerLvl0, 7.5f);
  EXPECT_FALSE(piece.body->active_self());
  EXPECT_TRUE(piece.particle->active_self());
  EXPECT_FALSE(piece.trigger->enabled());
  Leave();
  Touch();
  EXPECT_FLOAT_EQ(controller.timerLvl0, 7.5f);
}

TEST_F(PiecesTest, DiamondCountsOnce) {
  Piece piece = MakePiece(game, "Diamond");
  auto& diamond = piece.object->AddComponent<TriggerMoney>();
  diamond.controller = &controller;
  diamond.money = piece.body;
  diamond.Particle = piece.particle;
  Touch();
  EXPECT_EQ(controller.money, 1);
  EXPECT_FALSE(piece.body->active_self());
  EXPECT_TRUE(piece.particle->active_self());
  Leave();
  Touch();
  EXPECT_EQ(controller.money, 1);
}

TEST_F(PiecesTest, PickupsAndObstaclesIgnoreEveryTagButPlayer) {
  // All three lie at z 10, so one Touch passes through them together. The capsule and the diamond
  // get only the controller, since their handlers should stop at the tag.
  Piece stone = MakePiece(game, "Stone");
  MakeStone(stone);
  Piece capsule = MakePiece(game, "Capsule");
  capsule.object->AddComponent<TriggerCapsule>().controller = &controller;
  Piece diamond = MakePiece(game, "Diamond");
  diamond.object->AddComponent<TriggerMoney>().controller = &controller;
  // TestGame is listed because the wall's doors do accept it; lowercase player shows that the
  // match is case-sensitive.
  for (const char* tag : {"TestGame", "Untagged", "player"}) {
    ball.SetTag(tag);
    Leave();
    Touch();
    EXPECT_FLOAT_EQ(controller.timerLvl0, 30) << tag;
    EXPECT_EQ(controller.money, 0) << tag;
    for (const Piece* piece : {&stone, &capsule, &diamond})
      EXPECT_TRUE(piece->body->active_self()) << tag;
  }
}

// The rotation that turning `initial` about its own z axis by `degrees` gives.
engine::Quat TurnedAboutZ(engine::Quat initial, float degrees) {
  // Multiplying on the right applies the turn in the object's own frame; the other order would
  // turn it about the parent's z axis.
  return initial * engine::Quat::AxisAngle({0, 0, 1}, degrees);
}

void ExpectSameRotation(engine::Quat a, engine::Quat b) {
  // A quaternion and its negative are the same rotation, so rotated axes are compared instead of
  // components. Two are enough, as the third follows from them.
  for (engine::Vec3 axis : {engine::Vec3{1, 0, 0}, engine::Vec3{0, 1, 0}}) {
    const engine::Vec3 ra = a.Rotate(axis), rb = b.Rotate(axis);
    EXPECT_NEAR(ra.x, rb.x, 1e-4f);
    EXPECT_NEAR(ra.y, rb.y, 1e-4f);
    EXPECT_NEAR(ra.z, rb.z, 1e-4f);
  }
}

TEST_F(PiecesTest, SpinnersTurnAboutTheirOwnZAxisAtTheirSpeed) {
  const engine::Quat pitched = engine::Quat::Euler({90, 0, 0});
  struct Case {
    const char* name;
    float degrees_per_second;
  };
  const std::array cases{Case{"AnimMoney", 100}, Case{"RotateObject", 30},
                         Case{"PartRotation without a controller", -45}};
  std::vector<engine::Object*> objects;
  for (const Case& c : cases) {
    engine::Object& object = game->CreateObject(c.name);
    object.node().SetLocalRotation(pitched);
    objects.push_back(&object);
  }
  objects[0]->AddComponent<AnimMoney>();
  objects[1]->AddComponent<RotateObject>().speedRotate = 30;
  objects[2]->AddComponent<PartRotation>().speedRotate = -45;
  // The engine's time scale slows them; the run clock does not.
  game->time().SetTimeScale(0.5f);
  controller.timeScale = 0;
  game.Frames(1);  // start steps; a frame of 1/60 s passes
  const engine::Quat after_first[] = {objects[0]->node().local_rotation(),
                                      objects[1]->node().local_rotation(),
                                      objects[2]->node().local_rotation()};
  // Eight frames of 0.25 s are 2 s, or 1 s at half time scale, so the expected angle is simply the
  // speed. If the run clock of 0 counted, nothing would turn.
  game.Frames(8, 0.25);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    ExpectSameRotation(objects[i]->node().local_rotation(),
                       TurnedAboutZ(after_first[i], cases[i].degrees_per_second));
  }
}

TEST_F(PiecesTest, SpinnerSpeedIsDrawnFromTheFasterOfTheRunSpeeds) {
  struct Case {
    float speed_run, last_speed_run, fastest_rotation;
  };
  // The upper limit is 30 plus 7 times the larger speed: 2.5 gives 47.5 and 8 gives 86. The last
  // two rows swap the speeds to show that either may be the larger.
  for (const Case c : {Case{2.5f, 2.5f, 47.5f}, Case{8, 3, 86}, Case{3, 8, 86}}) {
    controller.speedRun = c.speed_run;
    controller.lastSpeedRun = c.last_speed_run;
    bool negative = false, positive = false;
    for (int i = 0; i < 200; ++i) {
      // A copy taken before the spinner exists replays the draws of its start step without
      // disturbing the world's generator.
      engine::Random expected = game->random();
      auto& spinner = game->CreateObject("Spinner").AddComponent<PartRotation>();
      spinner.controller = &controller;
      spinner.speedRotate = 1000;
      game.Frames(1);
      // The size is drawn before the sign; swapping the two would use the draws differently and
      // break the exact match.
      float draw = expected.Range(30.0f, c.fastest_rotation);
      if (expected.Range(0, 2) == 0)
        draw = -draw;
      ASSERT_EQ(spinner.speedRotate, draw);
      ASSERT_GE(std::fabs(spinner.speedRotate), 30);
      ASSERT_LE(std::fabs(spinner.speedRotate), c.fastest_rotation);
      (spinner.speedRotate < 0 ? negative : positive) = true;
      game->Destroy(spinner.object());
    }
    EXPECT_TRUE(negative && positive);
  }
}

TEST_F(PiecesTest, RemoverTestsTheDistanceOncePerOptimizationTime) {
  engine::Object& camera = game->CreateObject("Camera");
  engine::Object& piece = game->CreateObject("Piece");
  piece.node().SetLocalPosition({0, 0, 20});
  const engine::Ref<engine::Object> child = &game->CreateObject("Body", &piece);
  auto& remover = piece.AddComponent<AutoDestroy>();
  remover.optimizationTime = 1;
  remover.maximumOffset = 5;
  remover.cameraTr = &camera;
  const engine::Ref<engine::Object> alive = &piece;

  game.Frames(4, 0.25);                        // a test at 1 s: the camera is far behind
  camera.node().SetLocalPosition({0, 0, 25});  // exactly at the limit, just after that test
  // The camera is already at 20 + 5 = 25, but 0.75 s without a test leaves the piece alone. The
  // next test removes it, so a distance equal to the limit is enough.
  game.Frames(3, 0.25);
  EXPECT_TRUE(alive);
  game.Frames(1, 0.25);  // the next test, at 2 s
  EXPECT_FALSE(alive);
  EXPECT_FALSE(child);
}

// A barrier wall at z 20 with three doors across x; door triggers and door panels are separate
// objects, as in the wall template.
struct WallTest : PiecesTest {
  WallTest() {
    engine::Object& object = game->CreateObject("Wall");
    // Inactive while it is assembled: the wall's start step draws the open door and needs the
    // doors, panels and controller in place.
    object.SetActive(false);
    object.node().SetLocalPosition({0, 0, 20});
    object.AddComponent<engine::MeshRenderer>();
    particle = &AddChild(game, object, "Particle", false);
    wall = &object.AddComponent<ExampleWall>();
    for (int i = 0; i < 3; ++i) {
      engine::Object& door = AddChild(game, object, "Door", true);
      door.node().SetLocalPosition({DoorX(i), 0, 0});
      AddBoxTrigger(door, {2, 2, 0.5f});
      auto& trigger = door.AddComponent<TriggerExampleDoor>();
      trigger.Wall = &object;
      wall->doors.push_back(&trigger);
      engine::Object& panel = AddChild(game, object, "Panel", true);
      panel.AddComponent<engine::MeshRenderer>();
      wall->doorsMesh.push_back(&panel);
    }
    wall->controller = &controller;
    wall->Particle = particle;
    // Copied right before activation, so that its first Range equals the wall's draw. Any random
    // draw in between would break the prediction.
    expected_draw = game->random();
    object.SetActive(true);
    game.Frames(1);
  }
  static float DoorX(int i) { return 3.0f * static_cast<float>(i - 1); }
  int OpenDoor() const {
    for (int i = 0; i < 3; ++i) {
      if (!wall->doors[i]->badAnswer)
        return i;
    }
    return -1;
  }
  // The neighbour of the open door is closed because exactly one door is open. With door 2 open
  // the index wraps to 0, at x -3.
  float ClosedDoorX() const { return DoorX((OpenDoor() + 1) % 3); }
  // Looks at the renderer, not at the active flag: the open door's panel stays active with its
  // renderer off, while a broken wall deactivates its panels.
  bool PanelDrawn(int i) const {
    return wall->doorsMesh[i]->GetComponent<engine::MeshRenderer>()->enabled();
  }
  void EnterAt(float x) { ball.MoveTo({x, 0, 20}); }
  void BackTo(float x) { ball.MoveTo({x, 0, 15}); }

  ExampleWall* wall = nullptr;
  engine::Object* particle = nullptr;
  engine::Random expected_draw;
};

TEST_F(WallTest, StartOpensExactlyTheDrawnDoorAndHandsTheDoorsTheController) {
  const int open = OpenDoor();
  EXPECT_EQ(open, expected_draw.Range(0, 3));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(wall->doors[i]->badAnswer, i != open);
    EXPECT_EQ(PanelDrawn(i), i != open);
    EXPECT_TRUE(wall->doorsMesh[i]->active_self());
    EXPECT_EQ(wall->doors[i]->controller.get(), &controller);
  }
}

TEST(WallDraw, EachDoorIsTheOpenOneWithEqualChance) {
  GameWorld game;
  Controller& controller = MakeMinimalController(game);
  std::array<int, 3> open_count{};
  for (int n = 0; n < 600; ++n) {
    engine::Object& object = game->CreateObject("Wall");
    auto& wall = object.AddComponent<ExampleWall>();
    wall.controller = &controller;
    for (int i = 0; i < 3; ++i) {
      wall.doors.push_back(&game->CreateObject("Door", &object).AddComponent<TriggerExampleDoor>());
      wall.doorsMesh.push_back(&game->CreateObject("Panel", &object));
    }
    game.Frames(1);
    int open = 0;
    for (int i = 0; i < 3; ++i) {
      if (!wall.doors[i]->badAnswer) {
        ++open;
        ++open_count[i];
      }
    }
    ASSERT_EQ(open, 1);
    game->Destroy(object);
  }
  // 600 draws over three doors average 200 each, with a standard deviation near 11.5, so the band
  // from 150 to 250 leaves over four deviations either way.
  for (int count : open_count) {
    EXPECT_GT(count, 150);
    EXPECT_LT(count, 250);
  }
}

class WallTouchTest : public WallTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(WallTouchTest, ClosedDoorTouchLeaveTouchBreaksTheWallAndSilencesItsDoors) {
  ball.SetTag(GetParam());
  const float x = ClosedDoorX();
  BackTo(x);
  EnterAt(x);
  EXPECT_FLOAT_EQ(controller.timerLvl0, 28);
  EXPECT_FLOAT_EQ(controller.speedRun, 4.5f);  // the wall kind of collision response
  EXPECT_TRUE(wall->enter);
  BackTo(x);
  EXPECT_FALSE(wall->enter);
  controller.speedRun = 2.5f;
  EnterAt(x);
  EXPECT_FLOAT_EQ(controller.timerLvl0, 26);
  EXPECT_FLOAT_EQ(controller.speedRun, 4.5f);
  EXPECT_TRUE(particle->active_self());
  for (const auto& panel : wall->doorsMesh)
    EXPECT_FALSE(panel->active_self());
  EXPECT_FALSE(wall->GetComponent<engine::MeshRenderer>()->enabled());

  // Nothing is left to bounce off: no door of the broken wall reacts any more.
  game.Seconds(1);
  controller.speedRun = 2.5f;
  // The loop includes the open door. With the speed back at 2.5 and a second gone by, a bounce or
  // a charge would show.
  for (int i = 0; i < 3; ++i) {
    BackTo(DoorX(i));
    EnterAt(DoorX(i));
  }
  EXPECT_FLOAT_EQ(controller.timerLvl0, 26);
  EXPECT_FLOAT_EQ(controller.speedRun, 2.5f);
}

INSTANTIATE_TEST_SUITE_P(BallAndTestTag, WallTouchTest, ::testing::Values("Player", "TestGame"));

TEST_F(WallTest, SecondEnterWithinTheLockoutBouncesButCostsNothing) {
  const float x = ClosedDoorX();
  EnterAt(x);
  TriggerExampleDoor& door = *wall->doors[(OpenDoor() + 1) % 3];
  controller.speedRun = 2.5f;
  game.Seconds(0.2);
  // Bounce and cost are separate: the speed goes from 2.5 to 4.5 again, but the timer stays at 28
  // because 0.2 s is within the lockout.
  door.OnTriggerEnter(ball.collider());
  EXPECT_FLOAT_EQ(controller.speedRun, 4.5f);
  EXPECT_FLOAT_EQ(controller.timerLvl0, 28);
  EXPECT_EQ(wall->stop_count(), 1);
}

TEST_F(WallTest, OtherTagsPassClosedDoorsUntouched) {
  ball.SetTag("Untagged");
  const float x = ClosedDoorX();
  BackTo(x);
  EnterAt(x);
  EXPECT_FLOAT_EQ(controller.timerLvl0, 30);
  EXPECT_FLOAT_EQ(controller.speedRun, 2.5f);
}

TEST_F(WallTest, PassingTheOpenDoorCostsNothingAndHidesThePanelsOnceBehind) {
  const float x = DoorX(OpenDoor());
  BackTo(x);
  EnterAt(x);
  ball.MoveTo({x, 0, 25});
  EXPECT_FLOAT_EQ(controller.timerLvl0, 30);
  EXPECT_FLOAT_EQ(controller.speedRun, 2.5f);

  // The controller's z decides, not the ball's: the wall stands at 20 and the panels go once the
  // controller is more than 1 past it. Two panels are still drawn because the open door's was
  // hidden at the start.
  controller.node().SetLocalPosition({0, 0, 21});  // exactly 1 past: not yet
  game.Frames(1);
  EXPECT_EQ(PanelDrawn(0) + PanelDrawn(1) + PanelDrawn(2), 2);
  controller.node().SetLocalPosition({0, 0, 21.01f});
  game.Frames(1);
  for (int i = 0; i < 3; ++i)
    EXPECT_FALSE(PanelDrawn(i));
  EXPECT_TRUE(wall->GetComponent<engine::MeshRenderer>()->enabled());
}

TEST_F(WallTest, PanelsStayDrawnWhenTheRunEndedBeforeTheWall) {
  controller.gameOver = true;
  // 40 is far past the limit of 21, so the ended run alone keeps the two closed panels drawn.
  controller.node().SetLocalPosition({0, 0, 40});
  game.Frames(2);
  EXPECT_EQ(PanelDrawn(0) + PanelDrawn(1) + PanelDrawn(2), 2);
}

}  // namespace
}  // namespace starbore::testing
