// Short hands for assembling interface objects in scene code: the engine's builders (canvases,
// panels, labels, buttons, sliders), the game's own buttons and name-keyed labels, and the fade
// overlay that every scene carries.
#pragma once

#include <string>

#include "engine/ui/ui_builder.h"

namespace engine {
class Label;
}

namespace starbore {
class PressButton;
}

namespace starbore::ui {

using engine::ui::Box;
using engine::ui::Button;
using engine::ui::Canvas;
using engine::ui::Panel;
using engine::ui::Slider;
using engine::ui::Stretch;
using engine::ui::Text;

// A label showing the localization entry `entry` in the stored language (language_sound/
// localization.h), filled again when the language changes.
engine::Label& LocalizedText(engine::World& world, engine::Object& parent, std::string name,
                             const engine::AnchoredRect& layout, std::string entry, float font_size,
                             engine::Color color = {});

// The game's button: a panel with a name-keyed caption and a PressButton (a click, its actions
// 0.2 s later) whose animation player grows it while the pointer is over it and presses it in
// while held, in real time so it answers in a paused window too. Wire `events` to what it does.
PressButton& PressControl(engine::World& world, engine::Object& parent, std::string name,
                          const engine::AnchoredRect& layout, std::string entry,
                          engine::Color color, float font_size = 56);

// The scene's fade overlay: a black cover with "Show" and "Hide" states, carrying Blackout.
// It starts uncovering, so every scene opens out of black.
engine::Object& FadeOverlay(engine::World& world);

}  // namespace starbore::ui
