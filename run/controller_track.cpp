// The track builder: tube segments ahead of the ball and, slot by slot, checkpoints, obstacles,
// rotating obstacles, barrier walls, diamonds and time capsules. Draw order is part of the
// behaviour: a seeded run lays the same track.
#include <cmath>

#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "run/auto_destroy.h"
#include "run/check_point.h"
#include "run/controller.h"
#include "run/example_wall.h"
#include "run/part_rotation.h"
#include "run/trigger_capsule.h"
#include "run/trigger_money.h"
#include "run/trigger_stone.h"

namespace starbore {
namespace {

// The roll comes back in degrees from the placed node, so a piece laid beside another is offset
// from where that one really stands.
float RollOf(const engine::Object& piece) {
  return piece.node().euler().z;
}

engine::Quat Roll(float degrees) {
  return engine::Quat::Euler({0, 0, degrees});
}

// Hands the controller to the piece's component, on the piece itself or anywhere below it.
template <class T>
void GiveController(engine::Object& piece, Controller& controller, bool tree) {
  T* component = tree ? piece.GetComponentInChildren<T>(true) : piece.GetComponent<T>();
  if (component)
    component->controller = &controller;
}

}  // namespace

// Copies the original under parentParts and puts it on the tube's axis at z. Only the position is
// set here, so each caller sets the rotation itself.
engine::Object& Controller::Lay(const engine::Object& original, float z) {
  engine::Object& piece = world().Copy(original, parentParts.get());
  piece.node().SetPosition({0, 0, z});
  if (AutoDestroy* remover = piece.GetComponent<AutoDestroy>())
    remover->cameraTr = cameraTr;
  return piece;
}

// Lays a segment of the current style at currentPositionTrumpet, then moves that position on by
// one segment length, so the next one joins on. The style index must be valid for trumpet.
engine::Object* Controller::NewTrumpet() {
  const engine::Object& original = *trumpet[NomberTrumpetNow];
  engine::Object& segment = Lay(original, currentPositionTrumpet);
  segment.node().SetRotation(original.node().rotation());
  currentPositionTrumpet += distanceBetweenTrumpet;
  return &segment;
}

// The roll is measured from LastPart1 if given, else from LastPart, else drawn freely from twelve
// steps of 30 degrees. Range leaves out its upper integer, so the offset is 60, 90 or 120 degrees:
// next to a piece at 40 the new one lands at 100, 130 or 160. The original is drawn before the
// roll; swapping the two draws changes a seeded track.
engine::Object* Controller::NewPart(engine::Object* LastPart, engine::Object* LastPart1) {
  engine::Random& random = world().random();
  const engine::Object& original = *parts[random.Range(0, static_cast<int>(parts.size()))];
  float roll;
  if (LastPart1)
    roll = RollOf(*LastPart1) + 30.0f * static_cast<float>(random.Range(2, 5));
  else if (LastPart)
    roll = RollOf(*LastPart) + 30.0f * static_cast<float>(random.Range(2, 5));
  else
    roll = 30.0f * static_cast<float>(random.Range(0, 12));
  engine::Object& part = Lay(original, oldPositionRespawnPart);
  part.node().SetRotation(Roll(roll));
  GiveController<TriggerStone>(part, *this, true);
  if (auto* renderer = part.GetComponentInChildren<engine::MeshRenderer>(true))
    renderer->material = colorMaterials[NomberTrumpetNow];
  partsQueue = 0;
  return &part;
}

engine::Object* Controller::NewMoney(engine::Object* LastPart) {
  engine::Random& random = world().random();
  const float roll = LastPart ? RollOf(*LastPart) + 30.0f * static_cast<float>(random.Range(2, 5))
                              : 30.0f * static_cast<float>(random.Range(0, 12));
  engine::Object& diamond = Lay(*Money, oldPositionRespawnPart);
  diamond.node().SetRotation(Roll(roll));
  GiveController<TriggerMoney>(diamond, *this, true);
  // With checkPoint at 3, draws 0 to 29 pass, a 30% chance of a rotating obstacle half a
  // partsFrequency further on. That call also sets partsQueue back to 0.
  if (checkPoint * 10 > random.Range(0, 100))
    NewPartRotation(true);
  moneyQueue = 0;
  return &diamond;
}

// The gate stands in the middle of the newest segment, not at the slot position, so lastTrumpet
// must be set before this is called.
engine::Object* Controller::NewCheckPoint() {
  const float z = lastTrumpet->node().position().z + distanceBetweenTrumpet * 0.5f;
  engine::Object& gate = Lay(*Checkpoint, z);
  gate.node().SetRotation(Checkpoint->node().rotation());
  GiveController<starbore::CheckPoint>(gate, *this, false);
  gate.SetActive(true);
  checkpointQueue = 0;
  checkpointQuantity += 1;
  // A style length of 0 gives a NaN remainder and never changes the style.
  if (std::fmod(static_cast<float>(checkpointQuantity), trumberСhange) == 0.0f) {
    // The index moves on after the gate is laid, so later segments and obstacles take the new
    // style. It wraps at trumpet.size(), and colorMaterials and colorMaterialsPartRot are read
    // with the same index, so they need an entry for each style.
    NomberTrumpetNow += 1;
    if (NomberTrumpetNow == static_cast<int>(trumpet.size()))
      NomberTrumpetNow = 0;
  }
  return &gate;
}

// Higtlvl moves the piece half a partsFrequency past the slot, which lets a second one follow the
// first without sharing its place. The piece is exampleWall[1]; entry 0 is the barrier wall.
engine::Object* Controller::NewPartRotation(bool Higtlvl) {
  const float z = oldPositionRespawnPart + (Higtlvl ? partsFrequency * 0.5f : 0.0f);
  const float roll = world().random().Range(0.0f, 360.0f);
  engine::Object& part = Lay(*exampleWall[1], z);
  part.node().SetRotation(Roll(roll));
  GiveController<TriggerStone>(part, *this, true);
  GiveController<PartRotation>(part, *this, true);
  for (engine::MeshRenderer* renderer : part.GetComponentsInChildren<engine::MeshRenderer>(true))
    renderer->material = colorMaterialsPartRot[NomberTrumpetNow];
  partsQueue = 0;
  return &part;
}

// Takes its roll from the obstacle in the slot by the same 60 to 120 degree rule as NewMoney, or
// one of twelve free steps when the slot has none.
engine::Object* Controller::NewCapsule(engine::Object* LastPart) {
  engine::Random& random = world().random();
  const float roll = LastPart ? RollOf(*LastPart) + 30.0f * static_cast<float>(random.Range(2, 5))
                              : 30.0f * static_cast<float>(random.Range(0, 12));
  engine::Object& capsule = Lay(*Capsule, oldPositionRespawnPart);
  capsule.node().SetRotation(Roll(roll));
  GiveController<TriggerCapsule>(capsule, *this, true);
  capsuleQueue = 0;
  return &capsule;
}

// The wall goes three partsFrequency beyond the slot. LaySlot takes six off partsQueue beforehand,
// which puts the wall near the middle of the stretch it holds back; change the two numbers
// together.
engine::Object* Controller::NewWall() {
  const float roll = world().random().Range(0.0f, 360.0f);
  engine::Object& barrier = Lay(*exampleWall[0], oldPositionRespawnPart + partsFrequency * 3.0f);
  barrier.node().SetRotation(engine::Quat::Euler({0, 180, roll}));
  GiveController<ExampleWall>(barrier, *this, false);
  GiveController<PartRotation>(barrier, *this, true);
  barrier.SetActive(true);
  return &barrier;
}

// Fills the first seven segment lengths with gates, obstacles and diamonds only.
// checkpointFrequency is used as it stands here, whereas LaySlot derives it from the speed.
void Controller::LayInitialTrack() {
  engine::Random& random = world().random();
  oldPositionRespawnPart = distanceBetweenTrumpet * static_cast<float>(emptinessBeginGame);
  while (oldPositionRespawnPart <= distanceBetweenTrumpet * 7.0f) {
    oldPositionRespawnPart += distanceBetweenParts;
    checkpointQueue += distanceBetweenParts;
    partsQueue += distanceBetweenParts;
    moneyQueue += distanceBetweenParts;
    if (checkpointQueue >= checkpointFrequency) {
      NewCheckPoint();
      oldPositionRespawnPart += partsFrequency * static_cast<float>(emptinessAfterBarrier + 1);
    } else if (checkpointQueue < checkpointFrequency - static_cast<float>(emptinessFrontBarrier)) {
      engine::Object* obstacle = nullptr;
      // The draw is made only once an obstacle is due, and 0 to 49 out of 0 to 99 lays one. A
      // failed draw leaves partsQueue alone, so the next slot tries again.
      if (partsQueue > partsFrequency && random.Range(0, 100) <= 49)
        obstacle = NewPart(nullptr, nullptr);
      if (moneyQueue > moneyFrequency)
        NewMoney(obstacle);
    }
  }
}

void Controller::LayTrackAhead() {
  const float z = sphereTr->node().position().z;
  distanceCovered += z - oldPosition;
  oldPosition = z;
  // At most one segment a frame; a longer advance carries over to the next frame.
  if (distanceCovered < distanceBetweenTrumpet)
    return;
  // The remainder is kept: with segments of 10 and 12 covered, 2 count towards the next one. The
  // segment is laid before the slots because NewCheckPoint measures from lastTrumpet.
  distanceCovered -= distanceBetweenTrumpet;
  lastTrumpet = NewTrumpet();
  while (oldPositionRespawnPart <= lastTrumpet->node().position().z)
    LaySlot();
}

// Advances one slot and lays at most one kind of scene there: a gate, nothing, a wall, rotating
// obstacles, or an obstacle with its companions. Each queue holds the distance since its piece was
// last laid, and distanceBetweenParts must be positive for the caller's loop to end.
void Controller::LaySlot() {
  engine::Random& random = world().random();
  capsuleQueue += distanceBetweenParts;
  oldPositionRespawnPart += distanceBetweenParts;
  checkpointQueue += distanceBetweenParts;
  partsQueue += distanceBetweenParts;
  moneyQueue += distanceBetweenParts;
  // The spacings follow the base speed: 22 at 2.5, 72 at 8.
  const float f = std::trunc(lastSpeedRun * 9.0f);
  checkpointFrequency = f;
  capsuleFrequency = f;

  if (checkpointQueue >= f) {
    wall = NewCheckPoint();
    oldPositionRespawnPart += partsFrequency * static_cast<float>(emptinessAfterBarrier + 1);
    return;
  }
  // The stretch before a gate stays empty: with f at 72 and emptinessFrontBarrier at 10, nothing
  // is laid from 62 on. The queues still grow, so pieces that fell due here come after the gate.
  if (!(checkpointQueue < f - static_cast<float>(emptinessFrontBarrier)))
    return;

  engine::Object* obstacle = nullptr;
  if (partsQueue > partsFrequency) {
    const int d = random.Range(0, 100);
    // The chance grows with checkPoint: at 0 only 85 passes (1%), at 3 it is 85 to 88 (4%), and
    // from 14 on all of 85 to 99 (15%).
    if (d >= 85 && d <= checkPoint + 85) {
      const int e = random.Range(0, 100);
      // A quarter of these draws ask for a wall, and it must also keep clear of the gates: with
      // checkpointFrequency at 22, checkpointQueue has to be at least 5 and below 15.
      if (e >= 75 && checkpointQueue + 7.0f < checkpointFrequency && checkpointQueue - 5.0f >= 0) {
        partsQueue -= 6.0f * partsFrequency;
        NewWall();
        return;
      }
      NewPartRotation(false);
      if (checkPoint * 10 > random.Range(0, 100))
        NewPartRotation(true);
      return;
    }
    obstacle = NewPart(nullptr, nullptr);
  }

  engine::Object* companion = nullptr;
  // A capsule goes before a diamond, and a diamond before a second obstacle. A diamond that loses
  // its turn keeps its moneyQueue and comes up again at a later slot.
  if (capsuleQueue > capsuleFrequency) {
    companion = NewCapsule(obstacle);
  } else if (moneyQueue > moneyFrequency) {
    companion = NewMoney(obstacle);
  } else if (obstacle && checkPoint * 30 >= random.Range(0, 100)) {
    companion = NewPart(obstacle, nullptr);
  }
  // Two offsets of 60 to 120 degrees add up to 120 to 240, so a piece set off from the companion
  // also stays clear of the first obstacle. With checkPoint at 1, draws 0 to 30 pass (31%).
  if (obstacle && checkPoint * 30 >= random.Range(0, 100))
    NewPart(obstacle, companion);
}

}  // namespace starbore
