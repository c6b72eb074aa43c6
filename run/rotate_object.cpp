/*
 * Turns its own object about its z axis each frame, scaled by the frame time.
 */
#include "run/rotate_object.h"

#include "engine/core/world.h"
#include "run/local_spin.h"

namespace starbore {

ENGINE_DEFINE_CLASS(RotateObject)
void RotateObject::Bind(engine::ClassBinder<RotateObject>& bind) {
  bind.Field("speedRotate", &RotateObject::speedRotate).Field("objectTr", &RotateObject::objectTr);
}

// Replaces whatever objectTr held, so the object always turns itself.
void RotateObject::Start() {
  objectTr = &object();
}

void RotateObject::Update() {
  TurnAboutLocalZ(objectTr->node(), speedRotate * world().time().delta_time());
}

}  // namespace starbore
