/*
 * Tells by its tag what has touched a track piece, disables colliders or the mesh renderer among a
 * piece's own components, and turns the ball's roll into a stereo position for sounds.
 */
#include "run/piece_contact.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "run/controller.h"

namespace starbore {

bool IsBall(const engine::Collider& other) {
  return other.object().tag() == "Player";
}

bool IsBallOrTestGame(const engine::Collider& other) {
  const std::string& tag = other.object().tag();
  return tag == "Player" || tag == "TestGame";
}

// The search ends at the first box even if that one is already off, so a second box on the same
// object stays as it was.
void SwitchOffBoxTrigger(engine::Object& object) {
  for (const auto& component : object.components()) {
    auto* collider = dynamic_cast<engine::Collider*>(component.get());
    if (collider && collider->shape == engine::Collider::Shape::kBox) {
      collider->SetEnabled(false);
      return;
    }
  }
}

void SwitchOffColliders(engine::Object& object) {
  for (const auto& component : object.components()) {
    if (auto* collider = dynamic_cast<engine::Collider*>(component.get()))
      collider->SetEnabled(false);
  }
}

void HideMesh(engine::Object& object) {
  if (auto* renderer = object.GetComponent<engine::MeshRenderer>())
    renderer->SetEnabled(false);
}

float PanAtBall(const Controller& controller) {
  // Three quarters of the way to one side at most: a sound wholly in one ear is jarring.
  constexpr float kWidth = 0.75f;
  if (!controller.controllerTr)
    return 0;
  // A roll of 30 degrees gives 0.75 * 0.5 = 0.375, 90 degrees gives the full 0.75, and 180 degrees
  // comes back to about 0.
  const float roll = controller.controllerTr->node().euler().z * engine::kDegreesToRadians;
  return kWidth * std::sin(roll);
}

}  // namespace starbore
