// The game's button: highlighted while the pointer is over it, a click sound on a click, and its
// actions run 0.2 s of game time later (at once while the game's time is slowed or stopped).
#pragma once

#include <memory>

#include "engine/anim/animator.h"
#include "engine/core/class_binder.h"
#include "engine/ui/event_binding.h"
#include "engine/ui/pointer_handler.h"

namespace engine {
class AudioClip;
}

namespace starbore {

class PressButton final : public engine::Behaviour, public engine::PointerHandler {
  ENGINE_CLASS(PressButton, engine::Behaviour)
 public:
  engine::Ref<engine::Animator> anim;  // its bool "Selection" drives the highlight
  std::shared_ptr<const engine::AudioClip> clickSound;
  engine::ControlEvent events;

  // Runs `events`; the target of the delayed call "Call".
  void Call();

  void OnPointerEnter(const engine::PointerEvent&) override;
  void OnPointerExit(const engine::PointerEvent&) override;
  void OnPointerClick(const engine::PointerEvent&) override;

 private:
  void SetSelection(bool selected);
};

}  // namespace starbore
