// Where a closed or paid-out advert hands control back to the game above the services: the menu
// starts the run the player asked for, a paused run resumes, an earned reward buys the continue.
// The scene that places the advert objects fills these in (scenes/advert_wiring.h), reaching the
// menu and the controller through the instances they register; an unset one does nothing.
#pragma once

#include <functional>

namespace starbore {

struct AdvertReturns {
  std::function<void()> open_game;   // the registered menu's OpenGame
  std::function<void()> resume_run;  // the registered controller's Pause(false)
  std::function<void()> add_time;    // the registered controller's AddTime

  static void Run(const std::function<void()>& step) {
    if (step)
      step();
  }
};

}  // namespace starbore
