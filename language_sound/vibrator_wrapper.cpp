/*
 * Passes vibration requests to the device through one shared pointer. Until Obtain has set it,
 * HasVibrator is false and Vibrate does nothing; VibrationMy goes through the same check.
 */
#include "language_sound/vibrator_wrapper.h"

#include "engine/clients/vibrator.h"
#include "engine/core/world.h"

namespace starbore {

engine::Vibrator* VibratorWrapper::vibrator = nullptr;

ENGINE_DEFINE_CLASS(VibratorWrapper)
void VibratorWrapper::Bind(engine::ClassBinder<VibratorWrapper>& bind) {
  bind.StaticMethod("HasVibrator", &VibratorWrapper::HasVibrator)
      .StaticMethod("Vibrate", &VibratorWrapper::Vibrate);
}

void VibratorWrapper::Obtain(engine::World& world) {
  if (vibrator)
    return;
  // Borrowed from the world's clients, not owned, so ResetStatics only clears the pointer.
  vibrator = &world.clients().vibrator();
  vibrator->LookUp();
}

bool VibratorWrapper::HasVibrator() {
  return vibrator && vibrator->HasVibrator();
}

void VibratorWrapper::Vibrate(long time) {
  if (HasVibrator())
    vibrator->Vibrate(time);
}

ENGINE_DEFINE_CLASS(VibrationMy)
void VibrationMy::Bind(engine::ClassBinder<VibrationMy>& bind) {
  bind.StaticMethod("Vibr", &VibrationMy::Vibr);
}

void VibrationMy::Vibr(int Lenght) {
  // 3 steps give 75 ms.
  VibratorWrapper::Vibrate(static_cast<long>(Lenght) * 25);
}

}  // namespace starbore
