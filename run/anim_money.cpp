/*
 * Scales the turn by frame time to keep the speed steady: 0.02 s turns 2 degrees.
 */
#include "run/anim_money.h"

#include "engine/core/world.h"
#include "run/local_spin.h"

namespace starbore {

ENGINE_DEFINE_CLASS(AnimMoney)
void AnimMoney::Bind(engine::ClassBinder<AnimMoney>&) {}

void AnimMoney::Update() {
  TurnAboutLocalZ(node(), 100 * world().time().delta_time());
}

}  // namespace starbore
