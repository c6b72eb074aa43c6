// Short hands for assembling interface objects in scene code: canvases, panels, labels,
// buttons, sliders and the fade overlay that every scene carries.
#pragma once

#include <string>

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

namespace starbore::ui {

// Fills the whole parent.
engine::AnchoredRect Stretch();
// A box of `size` whose pivot sits at `anchor` (0..1 of the parent) moved by `offset`.
engine::AnchoredRect Box(engine::Vec2 anchor, engine::Vec2 offset, engine::Vec2 size);

// A canvas fitted from the 1080 x 1920 reference; `match` 0.5 keeps tall and wide screens sane.
engine::Object& Canvas(engine::World& world, std::string name, int sort_order,
                       engine::Object* parent = nullptr);
engine::Image& Panel(engine::World& world, engine::Object& parent, std::string name,
                     const engine::AnchoredRect& layout, engine::Color color);
engine::Label& Text(engine::World& world, engine::Object& parent, std::string name,
                    const engine::AnchoredRect& layout, std::string text, float font_size,
                    engine::Color color = {});
engine::Button& Button(engine::World& world, engine::Object& parent, std::string name,
                       const engine::AnchoredRect& layout, std::string caption,
                       engine::Color color);
engine::Slider& Slider(engine::World& world, engine::Object& parent, std::string name,
                       const engine::AnchoredRect& layout);
// The scene's fade overlay: a black cover with "Show" and "Hide" states, carrying Blackout.
// It starts uncovering, so every scene opens out of black.
engine::Object& FadeOverlay(engine::World& world);

}  // namespace starbore::ui
