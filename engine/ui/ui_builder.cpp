/*
 * The builders assemble interface trees in code: each creates an object under the given parent,
 * with a RectTransform holding its layout, and adds the component that gives it its role. The
 * object creation goes through Element, and Button and Slider start from a Panel, so they are
 * drawn as images first. Stretch and Box only compute layouts to pass in. The returned references
 * let the caller go on setting fields or add children.
 */
#include "engine/ui/ui_builder.h"

#include <utility>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"

namespace engine::ui {
namespace {

Object& Element(World& world, Object* parent, std::string name, const AnchoredRect& layout) {
  Object& o = world.CreateObject(std::move(name), parent);
  o.AddComponent<RectTransform>().layout = layout;
  return o;
}

}  // namespace

// The inset is taken from two opposite sides, hence the doubling: an inset of 10 gives a
// size_delta of -20 on that axis.
AnchoredRect Stretch(Vec2 inset) {
  AnchoredRect r;
  r.anchor_min = {0, 0};
  r.anchor_max = {1, 1};
  r.size_delta = {-2 * inset.x, -2 * inset.y};
  return r;
}

// The anchor doubles as the pivot, so with no offset a box at a corner or edge of the parent lies
// inside it, not halfway across.
AnchoredRect Box(Vec2 anchor, Vec2 offset, Vec2 size) {
  AnchoredRect r;
  r.anchor_min = r.anchor_max = anchor;
  r.pivot = anchor;
  r.anchored_position = offset;
  r.size_delta = size;
  return r;
}

Object& Canvas(World& world, std::string name, int sort_order, Object* parent) {
  Object& o = Element(world, parent, std::move(name), Stretch());
  // The qualified name is needed here, because plain Canvas means this builder function.
  o.AddComponent<engine::Canvas>().sort_order = sort_order;
  o.AddComponent<CanvasScaler>().match = 0.5f;
  return o;
}

Image& Panel(World& world, Object& parent, std::string name, const AnchoredRect& layout,
             Color color) {
  auto& image = Element(world, &parent, std::move(name), layout).AddComponent<Image>();
  image.color = color;
  return image;
}

Label& Text(World& world, Object& parent, std::string name, const AnchoredRect& layout,
            std::string text, float font_size, Color color) {
  auto& label = Element(world, &parent, std::move(name), layout).AddComponent<Label>();
  label.text = std::move(text);
  label.font_size = font_size;
  label.color = color;
  // Hit testing takes the last element in tree order, so a label lying over a sibling control
  // would otherwise be hit in its place.
  label.raycast_target = false;
  return label;
}

engine::Button& Button(World& world, Object& parent, std::string name, const AnchoredRect& layout,
                       std::string caption, Color color) {
  Image& face = Panel(world, parent, std::move(name), layout, color);
  Text(world, face.object(), "Caption", Stretch(), std::move(caption), 64);
  return face.object().AddComponent<engine::Button>();
}

engine::Slider& Slider(World& world, Object& parent, std::string name, const AnchoredRect& layout) {
  // The alpha must stay above 0: a fully transparent graphic takes no presses, and the slider
  // could not be dragged.
  Image& track = Panel(world, parent, std::move(name), layout, {1, 1, 1, 0.25f});
  return track.object().AddComponent<engine::Slider>();
}

}  // namespace engine::ui
