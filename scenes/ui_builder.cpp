/*
 * Assembles the black cover used for scene fades, with an Animator that drives its alpha and a
 * Blackout component on the same object.
 */
#include "scenes/ui_builder.h"

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "profile/blackout.h"

namespace starbore::ui {

engine::Object& FadeOverlay(engine::World& world) {
  engine::Object& canvas = Canvas(world, "FadeCanvas", 1000);
  engine::Image& cover = Panel(world, canvas, "Blackout", Stretch(), {0, 0, 0, 1});
  engine::Object& overlay = cover.object();
  auto& anim = overlay.AddComponent<engine::Animator>();
  // Real time, so a fade still runs when the game's time stands still.
  anim.unscaled_time = true;
  // Keys are pairs of time and alpha: "Show" goes from 0 to 1 in half a second, and "Hide" goes
  // back.
  anim.states.push_back(
      {"Show", 0.5f, false, {{"", engine::AnimatedProperty::kAlpha, {{0, 0}, {0.5f, 1}}}}});
  anim.states.push_back(
      {"Hide", 0.5f, false, {{"", engine::AnimatedProperty::kAlpha, {{0, 1}, {0.5f, 0}}}}});
  anim.Play("Hide");
  overlay.AddComponent<Blackout>();
  return overlay;
}

}  // namespace starbore::ui
