#include "language_sound/press_button.h"

#include "engine/core/world.h"
#include "language_sound/sound_manager.h"

namespace starbore {

ENGINE_DEFINE_CLASS(PressButton)
void PressButton::Bind(engine::ClassBinder<PressButton>& bind) {
  bind.Field("anim", &PressButton::anim)
      .Field("clickSound", &PressButton::clickSound)
      .Method("Call", &PressButton::Call);
}

void PressButton::OnPointerEnter(const engine::PointerEvent&) {
  SetSelection(true);
}

void PressButton::OnPointerExit(const engine::PointerEvent&) {
  SetSelection(false);
}

void PressButton::OnPointerClick(const engine::PointerEvent&) {
  SetSelection(false);
  SoundManager::PlaySounds(clickSound);
  // Delayed calls count game time, which stands still while the game is paused: a paused
  // screen's buttons act at once.
  if (world().time().time_scale() == 1.0f) {
    Invoke("Call", 0.2f);
  } else {
    Call();
  }
}

void PressButton::SetSelection(bool selected) {
  // Buttons without a highlight carry no animation player.
  if (anim)
    anim->SetBool("Selection", selected);
}

void PressButton::Call() {
  events.Fire(world(), nullptr);
}

}  // namespace starbore
