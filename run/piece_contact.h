// What the track's pieces share about contacts: which colliders count as the ball, and how a
// taken or broken piece silences its own trigger volume.
#pragma once

namespace engine {
class Collider;
class Object;
}  // namespace engine

namespace starbore {

class Controller;

// The ball's collider carries the tag "Player".
bool IsBall(const engine::Collider& other);
// Barrier-wall doors and checkpoints also accept the test tag "TestGame".
bool IsBallOrTestGame(const engine::Collider& other);
// Switches off the first box collider on `object` itself, so the piece never fires again.
void SwitchOffBoxTrigger(engine::Object& object);
// Switches off every collider on `object` itself.
void SwitchOffColliders(engine::Object& object);
// Stops drawing the mesh on `object` itself; the object stays active.
void HideMesh(engine::Object& object);
// Where on the stereo field a sound at the ball belongs: the ball's place around the tube,
// right wall right, left wall left, the bottom and the top in the middle.
float PanAtBall(const Controller& controller);

}  // namespace starbore
