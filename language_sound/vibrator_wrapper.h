// The game's hold on the device vibrator: obtained once, then used by the static calls.
#pragma once

#include <cstdint>

#include "engine/core/class_binder.h"

namespace engine {
class Vibrator;
class World;
}  // namespace engine

namespace starbore {

class VibratorWrapper final : public engine::Behaviour {
  ENGINE_CLASS(VibratorWrapper, engine::Behaviour)
 public:
  static engine::Vibrator* vibrator;

  // Takes the world's vibrator and looks its service up, once; later calls keep the first.
  static void Obtain(engine::World& world);
  static bool HasVibrator();
  // Vibrates for `time` milliseconds where there is a vibrator.
  static void Vibrate(long time);
  static void ResetStatics() { vibrator = nullptr; }
};

// A short buzz: `Lenght` steps of 25 ms.
class VibrationMy final : public engine::Behaviour {
  ENGINE_CLASS(VibrationMy, engine::Behaviour)
 public:
  static void Vibr(int Lenght);
};

}  // namespace starbore
