/*
 * Passes a closed door's contacts on to its wall: entry stops the ball and calls BadAnswer, exit
 * clears the wall's enter flag. The open door ignores both.
 */
#include "run/trigger_example_door.h"

#include "run/controller.h"
#include "run/example_wall.h"
#include "run/piece_contact.h"

namespace starbore {

ENGINE_DEFINE_CLASS(TriggerExampleDoor)
void TriggerExampleDoor::Bind(engine::ClassBinder<TriggerExampleDoor>& bind) {
  bind.Field("badAnswer", &TriggerExampleDoor::badAnswer)
      .Field("controller", &TriggerExampleDoor::controller)
      .Field("Wall", &TriggerExampleDoor::Wall);
}

void TriggerExampleDoor::OnTriggerEnter(engine::Collider& other) {
  if (!badAnswer || !IsBallOrTestGame(other))
    return;
  // The ball is stopped on every entry, even when BadAnswer does not count the touch because enter
  // is still set.
  controller->StopBall(true);
  Wall->GetComponent<ExampleWall>()->BadAnswer();
}

void TriggerExampleDoor::OnTriggerExit(engine::Collider& other) {
  if (!badAnswer || !IsBallOrTestGame(other))
    return;
  Wall->GetComponent<ExampleWall>()->enter = false;
}

}  // namespace starbore
