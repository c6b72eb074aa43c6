// Anchored-rectangle layout: a child rectangle described by anchors, a pivot and offsets
// relative to its parent, resolved to a concrete Rect.
#pragma once

#include "engine/core/vec2.h"
#include "engine/ui/rect.h"

namespace engine {

struct AnchoredRect {
  // Fractions (0..1) of the parent rectangle. Equal anchors pin the child to one point of the
  // parent; different anchors stretch it with the parent.
  Vec2 anchor_min{0.5f, 0.5f};
  Vec2 anchor_max{0.5f, 0.5f};
  // Fraction (0..1) of the child itself that sits on the anchor reference point.
  Vec2 pivot{0.5f, 0.5f};
  // Offset of the pivot from the anchor reference point, in parent units. The reference point is
  // the anchor rectangle's point at the pivot's fractions.
  Vec2 anchored_position;
  // Added to the span between the anchors to give the child's size, in parent units.
  Vec2 size_delta;
};

// The child's rectangle inside `parent`, in the parent's units and space. A size_delta that
// shrinks the child past zero gives a negative size, which contains no point.
Rect LayoutRect(const Rect& parent, const AnchoredRect& child);

}  // namespace engine
