// The placement of an interface element inside its parent element (or the canvas): anchors,
// pivot and offsets, resolved to a rectangle in screen pixels on request.
#pragma once

#include "engine/core/class_binder.h"
#include "engine/ui/rect.h"
#include "engine/ui/rect_layout.h"

namespace engine {

class Canvas;

// Where an element lies: its rectangle as laid out before any scale, and the map that the local
// scales of it and its parents make of that space onto the canvas (canvas = p * scale + offset).
// Children are laid out in `layout` and mapped by the same map and their own scale, so a scaled
// window scales everything in it about its pivot.
struct UiPlacement {
  Rect layout;
  Vec2 scale{1, 1};
  Vec2 offset;

  constexpr Rect canvas_rect() const {
    return {layout.x * scale.x + offset.x, layout.y * scale.y + offset.y, layout.width * scale.x,
            layout.height * scale.y};
  }
};

class RectTransform final : public Component {
  ENGINE_CLASS(RectTransform, Component)
 public:
  AnchoredRect layout;

  RectTransform() = default;
  RectTransform(const RectTransform& other) = default;
  RectTransform& operator=(const RectTransform& other) = default;

  // The element's rectangle in canvas units, relative to the canvas's bottom-left corner, with
  // the local scale of its object and its parents applied about their pivots.
  Rect CanvasRect() const;
  // The rectangle in screen pixels (y up from the bottom edge).
  Rect ScreenRect() const;
  Rect CanvasRectIn(Rect parent_rect) const { return PlacementIn({parent_rect}).canvas_rect(); }
  // The element's placement when its parent's is `parent`: for walks that lay out a whole tree
  // from the top down. A canvas's own placement is the canvas.
  UiPlacement Placement() const;
  UiPlacement PlacementIn(const UiPlacement& parent) const;
  Canvas* canvas() const;
};

}  // namespace engine
