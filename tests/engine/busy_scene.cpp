/*
 * Binds the busy scene's two behaviours; Rearm needs its string name because Mover::OnTriggerEnter
 * passes "Rearm" to Invoke.
 */
#include "tests/engine/busy_scene.h"

namespace engine::testing {

ENGINE_DEFINE_CLASS(Spinner)
void Spinner::Bind(ClassBinder<Spinner>& bind) {
  bind.Field("degrees_per_second", &Spinner::degrees_per_second);
}

ENGINE_DEFINE_CLASS(Mover)
void Mover::Bind(ClassBinder<Mover>& bind) {
  bind.Field("speed", &Mover::speed).Field("hits", &Mover::hits).Method("Rearm", &Mover::Rearm);
}

}  // namespace engine::testing
