/*
 * Moves a sphere carried by a rigid body through a box-shaped trigger volume and checks which
 * enter and exit steps each side receives. The fixture builds the gate and the carrier, MoveTo
 * places the body and runs one frame, and Take reads the contacts noted since the last call. The
 * last test asks TriggerSystem::Overlap directly about pairs of shapes.
 */
#include "engine/physics/trigger_system.h"

#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "tests/engine/core/recorder.h"
#include "tests/engine/test_world.h"

namespace engine::testing {
namespace {

struct Triggers : ::testing::Test {
  void SetUp() override {
    Recorder::record = &record;
    // One fixed step per frame, so that each MoveTo is followed by a physics step.
    world->time().SetFixedDeltaTime(1.0f / 60.0f);
    gate = &world->CreateObject("gate");
    gate->node().SetLocalPosition({0, 0, 10});
    gate->AddComponent<Recorder>().label = "gate";
    auto& volume = gate->AddComponent<Collider>();
    volume.shape = Collider::Shape::kBox;
    // The box is 1 deep around z = 10 and reaches from 9.5 to 10.5. With the sphere's radius of
    // 0.5, the two touch while the ball's centre lies between 9 and 11.
    volume.size = {4, 4, 1};
    volume.is_trigger = true;
    gate_volume = &volume;

    ball = &world->CreateObject("carrier");
    body = &ball->AddComponent<Rigidbody>();
    // The body's object hears its colliders' contacts too.
    ball->AddComponent<Recorder>().label = "carrier";
    Object& sphere = world->CreateObject("ball", ball);
    sphere.SetTag("Player");
    sphere_collider = &sphere.AddComponent<Collider>();
    sphere_collider->radius = 0.5f;
  }
  void TearDown() override { Recorder::record = nullptr; }

  std::string Take() {
    std::string joined;
    for (auto& r : record) {
      // Recorder notes frame steps as well, so the contact steps are picked out and the rest is
      // dropped.
      if (r.find("Enter") != std::string::npos || r.find("Exit") != std::string::npos) {
        joined += (joined.empty() ? "" : ",") + r;
      }
    }
    record.clear();
    return joined;
  }
  void MoveTo(float z) {
    body->MovePosition({0, 0, z});
    world.Frames(1);
  }

  std::vector<std::string> record;
  TestWorld world;
  Object* gate = nullptr;
  Collider* gate_volume = nullptr;
  Object* ball = nullptr;
  Rigidbody* body = nullptr;
  Collider* sphere_collider = nullptr;
};

TEST_F(Triggers, EnterAndExitOnceAsTheBodyPassesThrough) {
  MoveTo(0);
  EXPECT_EQ(Take(), "");
  MoveTo(9.8f);
  // The gate hears the tag of the ball, while the carrier hears that of the gate, which was given
  // none and reports Untagged.
  EXPECT_EQ(Take(), "gate:Enter Player,carrier:Enter Untagged");
  MoveTo(10.2f);
  EXPECT_EQ(Take(), "");
  MoveTo(12);
  EXPECT_EQ(Take(), "gate:Exit Player,carrier:Exit Untagged");
}

TEST_F(Triggers, SwitchingAColliderOffEndsContactWithoutExit) {
  MoveTo(10);
  Take();
  gate_volume->SetEnabled(false);
  // The ball is still inside the volume here and then leaves it while the collider is off, and
  // neither move gives an exit. Switched on again, the gate reports a fresh entry.
  MoveTo(10.1f);
  MoveTo(20);
  EXPECT_EQ(Take(), "");
  gate_volume->SetEnabled(true);
  MoveTo(10);
  EXPECT_EQ(Take(), "gate:Enter Player,carrier:Enter Untagged");
}

TEST_F(Triggers, InactiveOrDestroyedVolumesMeetNothing) {
  gate->SetActive(false);
  MoveTo(10);
  EXPECT_EQ(Take(), "");
  gate->SetActive(true);
  // The gate is active again with the ball inside it, but it is marked for destruction before a
  // frame runs, so that frame reports no entry either.
  world->Destroy(*gate);
  world.Frames(1);
  MoveTo(10.1f);
  EXPECT_EQ(Take(), "");
}

TEST_F(Triggers, ABodyArrivingOrLeavingAboveAColliderDecidesWhetherItMoves) {
  // A collider with no body above it is not a moving one and meets no trigger volume.
  Object& cart = world->CreateObject("cart");
  cart.node().SetLocalPosition({0, 0, 10});
  Object& rider = world->CreateObject("rider", &cart);
  rider.SetTag("Rider");
  rider.AddComponent<Collider>().radius = 0.5f;
  world.Frames(1);
  EXPECT_EQ(Take(), "");
  // A body added to its parent carries it from the next step on.
  cart.AddComponent<Rigidbody>();
  world.Frames(1);
  // Only the gate is listed, because the cart has no Recorder of its own.
  EXPECT_EQ(Take(), "gate:Enter Rider");

  // A body removed with its object leaves the colliders below it to find none.
  Object& sled = world->CreateObject("sled");
  sled.AddComponent<Rigidbody>();
  Object& passenger = world->CreateObject("passenger", &sled);
  passenger.AddComponent<Collider>().radius = 0.5f;
  world->Destroy(sled);
  world.Frames(1);
  MoveTo(10);
  // The rider has stayed inside the gate all along, so it is not reported a second time.
  EXPECT_EQ(Take(), "gate:Enter Player,carrier:Enter Untagged");
}

TEST(TriggerOverlap, ShapesAndScale) {
  // No frame is run in this test, so Overlap has to work from the positions, scales and turns as
  // they were just set.
  TestWorld world;
  Object& a = world->CreateObject("a");
  auto& sphere = a.AddComponent<Collider>();
  sphere.radius = 1;
  Object& b = world->CreateObject("b");
  auto& box = b.AddComponent<Collider>();
  box.shape = Collider::Shape::kBox;
  box.size = {2, 2, 2};
  // The box reaches 1 from its centre and the sphere 1 from its own, so they part at a distance of
  // 2, between 1.9 and 2.1.
  b.node().SetLocalPosition({1.9f, 0, 0});
  EXPECT_TRUE(TriggerSystem::Overlap(sphere, box));
  b.node().SetLocalPosition({2.1f, 0, 0});
  EXPECT_FALSE(TriggerSystem::Overlap(sphere, box));
  a.node().SetLocalScale({2, 2, 2});  // radius 2 now
  EXPECT_TRUE(TriggerSystem::Overlap(sphere, box));
  // Turned by 45 degrees, the box reaches 1.414 along x. At 4.3 its corner is 2.886 away from the
  // sphere's centre and out of reach. At 2.3 it is 0.886 away and inside the radius of 1, though
  // an unturned box would stop at 1.3 and miss.
  b.node().SetLocalEuler({0, 0, 45});  // the box's corner points at the sphere
  b.node().SetLocalPosition({4.3f, 0, 0});
  a.node().SetLocalScale({1, 1, 1});
  EXPECT_FALSE(TriggerSystem::Overlap(sphere, box));
  b.node().SetLocalPosition({2.3f, 0, 0});
  EXPECT_TRUE(TriggerSystem::Overlap(sphere, box));
}

}  // namespace
}  // namespace engine::testing
