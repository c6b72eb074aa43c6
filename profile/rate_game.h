// The rate prompt's controls: rate the game (the store page opens), refuse for good, or close,
// which puts the next offer off by more finished runs each time; after three closes the prompt
// never comes back. The menu shows the prompt when "Rate" is at most 2 and "GamesToRate" at
// least 5.
#pragma once

#include <array>
#include <string>

#include "engine/core/class_binder.h"

namespace starbore {

class RateGame final : public engine::Behaviour {
  ENGINE_CLASS(RateGame, engine::Behaviour)
 public:
  // The store page that carries the game's package identifier: a deployment setting.
  std::string StorePage;

  void CloseRate();
  void Rate();
  void NeverRate();

  // "GamesToRate" after a close, indexed by the new "Rate": the runs still to play, negated.
  static constexpr std::array<int, 4> kRunsAfterClose{0, -10, -25, -55};
  static constexpr int kDone = 3;
};

}  // namespace starbore
