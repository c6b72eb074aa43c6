#include "engine/ui/rect_layout.h"

namespace engine {
namespace {

// One axis: the parent spans [origin, origin + extent); returns the child's {start, length}.
struct Span {
  float start;
  float length;
};

Span LayoutAxis(float origin, float extent, float anchor_min, float anchor_max, float pivot,
                float position, float size_delta) {
  const float anchored_min = origin + anchor_min * extent;
  const float anchored_max = origin + anchor_max * extent;
  // The pivot sits at anchored_min + pivot * span + position and has pivot * length to its
  // left; with length = span + size_delta the span cancels, so a child stretched without a
  // size_delta lands exactly on its anchors whatever the pivot.
  return {anchored_min + position - pivot * size_delta, anchored_max - anchored_min + size_delta};
}

}  // namespace

Rect LayoutRect(const Rect& parent, const AnchoredRect& child) {
  const Span x = LayoutAxis(parent.x, parent.width, child.anchor_min.x, child.anchor_max.x,
                            child.pivot.x, child.anchored_position.x, child.size_delta.x);
  const Span y = LayoutAxis(parent.y, parent.height, child.anchor_min.y, child.anchor_max.y,
                            child.pivot.y, child.anchored_position.y, child.size_delta.y);
  return {x.start, y.start, x.length, y.length};
}

}  // namespace engine
