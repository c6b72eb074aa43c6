// The desktop's vibrator: the rumble of the first connected gamepad that has one. Pads come up
// after the first frame, so a vibration asked for before then (the start-up buzz) is kept and
// felt when they do; with no pad, vibrations are skipped quietly after one log line.
#pragma once

#include <cstdint>

#include "engine/clients/vibrator.h"

struct _SDL_GameController;

namespace engine {
class Log;
}

namespace platform::sdl {

class SdlInput;

class GamepadRumble final : public engine::Vibrator {
 public:
  // Strength of both motors, 0 to 65535: clearly felt, short of a rattle.
  static constexpr std::uint16_t kStrength = 0xC000;

  GamepadRumble(const SdlInput& input, const engine::Log& log) : input_(&input), log_(&log) {}

  bool HasVibrator() const override;
  void Vibrate(std::int64_t milliseconds) override;
  // Call once SdlInput::EnableGamepads has run: plays a vibration kept from before, or says
  // that there is no pad to rumble.
  void GamepadsReady();

 private:
  _SDL_GameController* Pad() const;

  const SdlInput* input_;
  const engine::Log* log_;
  bool ready_ = false;
  std::int64_t pending_milliseconds_ = 0;
};

}  // namespace platform::sdl
