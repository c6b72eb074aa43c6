// The wait on a full-screen advert card before it may be closed: counts real seconds down on the
// card's label, then swaps the label for the close control. Until then it holds the keyboard's
// focus on the card, so Enter neither closes the advert early nor presses a control below it.
#pragma once

#include <string>

#include "engine/core/class_binder.h"
#include "engine/ui/pointer_handler.h"

namespace engine {
class Label;
}  // namespace engine

namespace platform::local {

class AdvertCountdown final : public engine::Behaviour, public engine::PointerHandler {
  ENGINE_CLASS(AdvertCountdown, Behaviour)
 public:
  // Real seconds: the game may have stopped its own clock while the advert is up.
  float seconds_left = 0;
  // Put before the whole seconds left on the label ("Close in ").
  std::string lead;
  engine::Ref<engine::Label> label;
  // Inactive until the wait is over.
  engine::Ref<engine::Object> close_control;

  AdvertCountdown() = default;
  AdvertCountdown(const AdvertCountdown& other) = default;
  AdvertCountdown& operator=(const AdvertCountdown& other) = default;

  // Writes the whole seconds left on the label; the card's builder calls it once, so the first
  // frame already shows them.
  void ShowSeconds();
  void Update() override;

 private:
  void Finish();

  int shown_seconds_ = -1;
};

}  // namespace platform::local
