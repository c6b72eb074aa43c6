// The placement of an interface element inside its parent element (or the canvas): anchors,
// pivot and offsets, resolved to a rectangle in screen pixels on request.
#pragma once

#include "engine/core/class_binder.h"
#include "engine/ui/rect.h"
#include "engine/ui/rect_layout.h"

namespace engine {

class Canvas;

class RectTransform final : public Component {
  ENGINE_CLASS(RectTransform, Component)
 public:
  AnchoredRect layout;

  RectTransform() = default;
  RectTransform(const RectTransform& other) = default;

  // The element's rectangle in canvas units, relative to the canvas's bottom-left corner, with
  // the local scale of its object and its parents applied about their pivots.
  Rect CanvasRect() const;
  // The rectangle in screen pixels (y up from the bottom edge).
  Rect ScreenRect() const;
  // The element's canvas rectangle when its parent's is `parent_rect`: the layout and the
  // object's own scale, for walks that lay out a whole tree from the top down.
  Rect CanvasRectIn(Rect parent_rect) const;
  Canvas* canvas() const;
};

}  // namespace engine
