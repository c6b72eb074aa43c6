/*
 * Sends vibrations to the first pad SDL says can rumble, looked up afresh for each request so that
 * pads may come and go. Until GamepadsReady is called, requests are only remembered.
 */
#include "platform/sdl/gamepad_rumble.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <limits>

#include "engine/core/log.h"
#include "platform/sdl/sdl_input.h"

namespace platform::sdl {

SDL_GameController* GamepadRumble::Pad() const {
  for (SDL_GameController* pad : input_->pads()) {
    if (SDL_GameControllerHasRumble(pad))
      return pad;
  }
  return nullptr;
}

bool GamepadRumble::HasVibrator() const {
  // Before the pads are up a vibration is still taken, to be felt once they are.
  return !ready_ || Pad() != nullptr;
}

void GamepadRumble::Vibrate(std::int64_t milliseconds) {
  if (milliseconds <= 0)
    return;
  if (!ready_) {
    // The longest request wins and they are not added up: 50 and then 200 leave 200.
    pending_milliseconds_ = std::max(pending_milliseconds_, milliseconds);
    return;
  }
  if (SDL_GameController* pad = Pad()) {
    const auto duration = static_cast<Uint32>(
        std::min<std::int64_t>(milliseconds, std::numeric_limits<Uint32>::max()));
    SDL_GameControllerRumble(pad, kStrength, kStrength, duration);
  }
}

void GamepadRumble::GamepadsReady() {
  if (ready_)
    return;
  // Set before the Vibrate call below, which would otherwise only store the duration again.
  ready_ = true;
  if (!Pad()) {
    log_->Write("Vibrator: no gamepad with rumble connected; vibrations are felt once one is");
    pending_milliseconds_ = 0;
    return;
  }
  const std::int64_t pending = pending_milliseconds_;
  pending_milliseconds_ = 0;
  // With nothing pending this passes 0, which Vibrate ignores.
  Vibrate(pending);
}

}  // namespace platform::sdl
