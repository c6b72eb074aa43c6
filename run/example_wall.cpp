/*
 * Runs one barrier wall: Start opens one door at random, and BadAnswer charges for touches on the
 * others. The first counted touch costs time, and the second also breaks the wall. Update hides
 * the panels once the ball is past, unless the run has ended.
 */
#include "run/example_wall.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/world.h"
#include "language_sound/sound_manager.h"
#include "run/controller.h"
#include "run/piece_contact.h"
#include "run/trigger_example_door.h"

namespace starbore {

ENGINE_DEFINE_CLASS(ExampleWall)
void ExampleWall::Bind(engine::ClassBinder<ExampleWall>& bind) {
  bind.Field("doors", &ExampleWall::doors)
      .Field("doorsMesh", &ExampleWall::doorsMesh)
      .Field("controller", &ExampleWall::controller)
      .Field("Particle", &ExampleWall::Particle)
      .Field("breakSound", &ExampleWall::breakSound)
      .Field("stop", &ExampleWall::stop)
      .Field("enter", &ExampleWall::enter)
      .Method("BadAnswer", &ExampleWall::BadAnswer)
      .Method("SetEnter", &ExampleWall::SetEnter)
      .Method("DestroyMesh", &ExampleWall::DestroyMesh)
      .Method("GoDestroyMesh", &ExampleWall::GoDestroyMesh);
}

bool ExampleWall::Wired() {
  // Start uses a door's index to pick its panel, so there must be at least as many panels as
  // doors.
  return Needs("doors", doors, "doorsMesh", doorsMesh, "doorsMesh",
               doorsMesh.size() >= doors.size(), "controller", controller);
}

void ExampleWall::Start() {
  if (!Wired())
    return;
  const int open = world().random().Range(0, static_cast<int>(doors.size()));
  for (const auto& door : doors)
    door->badAnswer = true;
  doors[open]->badAnswer = false;
  HideMesh(*doorsMesh[open]);
  for (const auto& door : doors)
    door->controller = controller;
}

void ExampleWall::Update() {
  if (Wired() && controller->node().position().z > node().position().z + 1)
    DestroyMesh();
}

void ExampleWall::BadAnswer() {
  if (enter || !Wired())
    return;
  ++stop;
  // The time is taken here, since BonusTime only shows the "-2s" label. With 1.5 s left the
  // countdown drops to -0.5, and the controller's next CountDown ends the run.
  controller->timerLvl0 -= 2;
  controller->BonusTime(-2, false);
  if (stop > 1) {
    if (Particle)
      Particle->SetActive(true);
    SoundManager::PlaySoundsAt(breakSound, PanAtBall(*controller));
    for (const auto& panel : doorsMesh)
      panel->SetActive(false);
    HideMesh(object());
    // The panels are gone, so their trigger volumes must go too: a broken wall whose doors still
    // fired would keep bouncing the ball off nothing.
    for (const auto& door : doors)
      SwitchOffColliders(door->object());
  }
  // Further touches are ignored until SetEnter clears this, so one bump is not charged twice.
  enter = true;
  Invoke("SetEnter", 0.5f);
}

void ExampleWall::SetEnter() {
  enter = false;
}

// Update calls this on every frame after the ball is more than 1 unit past.
void ExampleWall::DestroyMesh() {
  if (!Wired() || controller->gameOver)
    return;
  const std::size_t panels = std::min<std::size_t>(3, doorsMesh.size());
  for (std::size_t i = 0; i < panels; ++i)
    HideMesh(*doorsMesh[i]);
}

void ExampleWall::GoDestroyMesh(float time) {
  Invoke("DestroyMesh", time);
}

}  // namespace starbore
