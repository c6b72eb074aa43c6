/*
 * Turns its node a little each frame, at a speed drawn once at the start.
 */
#include "run/part_rotation.h"

#include <algorithm>

#include "engine/core/world.h"
#include "run/controller.h"
#include "run/local_spin.h"

namespace starbore {

ENGINE_DEFINE_CLASS(PartRotation)
void PartRotation::Bind(engine::ClassBinder<PartRotation>& bind) {
  bind.Field("controller", &PartRotation::controller)
      .Field("speedRotate", &PartRotation::speedRotate);
}

void PartRotation::Start() {
  if (!controller)
    return;
  const float fastest = std::max(controller->speedRun, controller->lastSpeedRun);
  // With a fastest speed of 8 the draw runs from 30 to 86 degrees per second, and an even draw
  // picks the direction. Without a controller the preset speedRotate stays.
  float speed = world().random().Range(30.0f, fastest * 7 + 30);
  if (world().random().Range(0, 2) == 0)
    speed = -speed;
  speedRotate = speed;
}

void PartRotation::Update() {
  TurnAboutLocalZ(node(), speedRotate * world().time().delta_time());
}

}  // namespace starbore
