// The settings screens of the scene "Menu": the settings window (volumes in decibels, mute,
// language, screen resolution; apply or cancel) and, behind its "more" control, the switches
// window (sound, music, graphics, control scheme, and the accessibility choices), with the
// control in the menu that opens them.
#pragma once

#include "engine/ui/rect_layout.h"

namespace engine {
class Object;
class World;
}  // namespace engine

namespace starbore {

// Builds the entry control at `entry` in `entry_parent` and both windows, closed, on `canvas`; a
// language change there fills every name-keyed label of `canvas` again. Returns the settings
// window.
engine::Object& BuildSettingsScreens(engine::World& world, engine::Object& canvas,
                                     engine::Object& entry_parent,
                                     const engine::AnchoredRect& entry);

}  // namespace starbore
