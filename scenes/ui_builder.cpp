/*
 * Assembles interface objects from the engine's builders and components. PressControl takes a
 * panel, puts a LocalizedText caption on it and adds an Animator and a PressButton to the panel's
 * object; FadeOverlay gives a cover panel an Animator and a Blackout. In both, the animator's
 * states are in place before the next component is added.
 */
#include "scenes/ui_builder.h"

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "language_sound/localization.h"
#include "language_sound/press_button.h"
#include "profile/blackout.h"

namespace starbore::ui {

engine::Label& LocalizedText(engine::World& world, engine::Object& parent, std::string name,
                             const engine::AnchoredRect& layout, std::string entry, float font_size,
                             engine::Color color) {
  // The label is created with empty text; the entry name goes to the LocalizationForText component
  // on the same object, not into the label itself.
  engine::Label& label = Text(world, parent, std::move(name), layout, "", font_size, color);
  label.object().AddComponent<LocalizationForText>().Name = std::move(entry);
  return label;
}

PressButton& PressControl(engine::World& world, engine::Object& parent, std::string name,
                          const engine::AnchoredRect& layout, std::string entry,
                          engine::Color color, float font_size) {
  engine::Image& face = Panel(world, parent, std::move(name), layout, color);
  engine::Object& object = face.object();
  LocalizedText(world, object, "Caption", Stretch({16, 8}), std::move(entry), font_size);
  auto& anim = object.AddComponent<engine::Animator>();
  anim.unscaled_time = true;
  // With from_current set, the scale runs from where the face is now, not from the 1 in the first
  // key, so a press that interrupts the growth to 1.06 does not make the face jump.
  const auto scale_to = [](float value, float seconds) {
    return engine::AnimationTrack{
        "", engine::AnimatedProperty::kScale, {{0, 1}, {seconds, value}}, /*from_current=*/true};
  };
  anim.states.push_back({"Highlighted", 0.12f, false, {scale_to(1.06f, 0.12f)}});
  anim.states.push_back({"Normal", 0.12f, false, {scale_to(1, 0.12f)}});
  anim.states.push_back({"Pressed", 0.06f, false, {scale_to(0.94f, 0.06f)}});
  // The target names must match the states pushed above. Both false cases lead to Normal, so
  // letting go brings the face to scale 1.
  anim.transitions = {{"Selection", true, "Highlighted"},
                      {"Selection", false, "Normal"},
                      {"Pressed", true, "Pressed"},
                      {"Pressed", false, "Normal"}};
  auto& button = object.AddComponent<PressButton>();
  button.anim = &anim;
  return button;
}

engine::Object& FadeOverlay(engine::World& world) {
  engine::Object& canvas = Canvas(world, "FadeCanvas", 1000);
  engine::Image& cover = Panel(world, canvas, "Blackout", Stretch(), {0, 0, 0, 1});
  engine::Object& overlay = cover.object();
  auto& anim = overlay.AddComponent<engine::Animator>();
  // Real time, so a fade still runs when the game's time stands still.
  anim.unscaled_time = true;
  // The names speak of the cover, not of the scene: Show takes its alpha from 0 to 1 and blacks
  // the scene out, Hide takes it back to 0.
  anim.states.push_back(
      {"Show", 0.5f, false, {{"", engine::AnimatedProperty::kAlpha, {{0, 0}, {0.5f, 1}}}}});
  anim.states.push_back(
      {"Hide", 0.5f, false, {{"", engine::AnimatedProperty::kAlpha, {{0, 1}, {0.5f, 0}}}}});
  // The cover is built with alpha 1, which is also Hide's first key, so the scene does not flash
  // up before the fade.
  anim.Play("Hide");
  overlay.AddComponent<Blackout>();
  return overlay;
}

}  // namespace starbore::ui
