// Short hands for assembling interface trees in code: rectangles, canvases, panels, labels,
// buttons and sliders. The game's scenes and the platform's own views (advert cards) both build
// with these.
#pragma once

#include <string>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/ui/rect_layout.h"

namespace engine {
class Button;
class Image;
class Label;
class Object;
class Slider;
class World;
}  // namespace engine

namespace engine::ui {

// Fills the whole parent, less `inset` on each side.
AnchoredRect Stretch(Vec2 inset = {0, 0});
// A box of `size` whose pivot sits at `anchor` (0..1 of the parent) moved by `offset`.
AnchoredRect Box(Vec2 anchor, Vec2 offset, Vec2 size);

// A canvas fitted from the 1080 x 1920 reference; `match` 0.5 keeps tall and wide screens sane.
Object& Canvas(World& world, std::string name, int sort_order, Object* parent = nullptr);
Image& Panel(World& world, Object& parent, std::string name, const AnchoredRect& layout,
             Color color);
// A label that lets presses through to what lies under it.
Label& Text(World& world, Object& parent, std::string name, const AnchoredRect& layout,
            std::string text, float font_size, Color color = {});
// A panel with a centred caption that fires its on_click when pressed.
Button& Button(World& world, Object& parent, std::string name, const AnchoredRect& layout,
               std::string caption, Color color);
Slider& Slider(World& world, Object& parent, std::string name, const AnchoredRect& layout);

}  // namespace engine::ui
