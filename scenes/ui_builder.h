// Short hands for assembling interface objects in scene code: the engine's builders (canvases,
// panels, labels, buttons, sliders) and the fade overlay that every scene carries.
#pragma once

#include "engine/ui/ui_builder.h"

namespace starbore::ui {

using engine::ui::Box;
using engine::ui::Button;
using engine::ui::Canvas;
using engine::ui::Panel;
using engine::ui::Slider;
using engine::ui::Stretch;
using engine::ui::Text;

// The scene's fade overlay: a black cover with "Show" and "Hide" states, carrying Blackout.
// It starts uncovering, so every scene opens out of black.
engine::Object& FadeOverlay(engine::World& world);

}  // namespace starbore::ui
