#include "engine/ui/ui_events.h"

#include <algorithm>

#include "engine/core/input.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// Whether a press at the element would reach it: active, drawn and taking presses.
bool TakesPresses(const Object& object) {
  const auto* graphic = object.GetComponent<Graphic>();
  return graphic && graphic->enabled() && graphic->raycast_target && graphic->color.a > 0;
}

// Takes presses and handles them itself; a button that is switched off is no control.
bool IsControl(const Object& object) {
  if (!object.IsActiveInHierarchy() || object.IsPendingDestroy() || !TakesPresses(object))
    return false;
  if (const auto* button = object.GetComponent<Button>(); button && !button->interactable)
    return false;
  for (const auto& component : object.components()) {
    if (component->enabled() && dynamic_cast<const PointerHandler*>(component.get()))
      return true;
  }
  return false;
}

// The last control in tree order, so the one drawn on top.
void LastControlInTree(Object& object, Object*& last) {
  if (!object.IsActiveInHierarchy() || object.IsPendingDestroy())
    return;
  if (IsControl(object))
    last = &object;
  for (const auto& child : object.children())
    LastControlInTree(*child, last);
}

Object* FirstControlInTree(Object& object) {
  if (!object.IsActiveInHierarchy() || object.IsPendingDestroy())
    return nullptr;
  if (IsControl(object))
    return &object;
  for (const auto& child : object.children()) {
    if (Object* found = FirstControlInTree(*child))
      return found;
  }
  return nullptr;
}

// What a walk down one canvas's tree carries: the point sought, and the pixels per canvas unit
// and the rectangle of the nearest canvas above.
struct HitWalk {
  Vec2 point;
  float scale = 1;
  Rect canvas_rect;
};

// The last element in tree order (drawn last, so on top) under the point. Rectangles are laid out
// from the top down, each from its parent's, as RectTransform::CanvasRect would find them;
// `parent_rect` is null when the parent has no rectangle of its own.
void HitInTree(Object& object, const Rect* parent_rect, HitWalk walk_in, Object*& hit) {
  if (!object.IsActiveInHierarchy() || object.IsPendingDestroy())
    return;
  HitWalk walk = walk_in;
  const auto* own_canvas = object.GetComponent<Canvas>();
  if (own_canvas) {
    const CanvasScale s = own_canvas->Scale();
    walk.scale = s.scale;
    walk.canvas_rect = {0, 0, s.canvas_size.x, s.canvas_size.y};
  }
  const auto* rect = object.GetComponent<RectTransform>();
  Rect own_rect;
  if (rect) {
    if (own_canvas)
      own_rect = walk.canvas_rect;
    else
      own_rect = rect->CanvasRectIn(parent_rect ? *parent_rect : walk.canvas_rect);
    // A fully transparent element (a faded-out cover) lets presses through.
    if (TakesPresses(object)) {
      const Rect screen{own_rect.x * walk.scale, own_rect.y * walk.scale,
                        own_rect.width * walk.scale, own_rect.height * walk.scale};
      if (screen.Contains(walk.point))
        hit = &object;
    }
  }
  for (const auto& child : object.children())
    HitInTree(*child, rect ? &own_rect : nullptr, walk, hit);
}

template <class Fn>
bool ForHandlers(Object& element, Fn&& fn) {
  for (Object* o = &element; o; o = o->parent()) {
    bool found = false;
    for (std::size_t i = 0; i < o->components().size(); ++i) {
      Component* c = o->components()[i].get();
      if (auto* handler = dynamic_cast<PointerHandler*>(c); handler && c->enabled()) {
        fn(*handler);
        found = true;
      }
    }
    if (found)
      return true;
  }
  return false;
}

}  // namespace

void UiEvents::Remove(Canvas& canvas) {
  std::erase(canvases_, &canvas);
}

template <class Find>
UiEvents::InCanvas UiEvents::InFrontmostCanvas(Find find) const {
  InCanvas front;
  for (Canvas* canvas : canvases_) {
    if (!canvas->IsActiveAndEnabled())
      continue;
    Object* found = find(*canvas);
    if (found && (!front.canvas || canvas->sort_order >= front.canvas->sort_order))
      front = {found, canvas};
  }
  return front;
}

Object* UiEvents::HitTest(Vec2 screen_point) const {
  const auto hit_in = [screen_point](Canvas& canvas) {
    Object* hit = nullptr;
    HitInTree(canvas.object(), nullptr, HitWalk{screen_point}, hit);
    return hit;
  };
  return InFrontmostCanvas(hit_in).object;
}

Object* UiEvents::FocusedControl() const {
  for (Object* o = hovered_.get(); o; o = o->parent()) {
    if (IsControl(*o))
      return o;
  }
  const InCanvas front = InFrontmostCanvas([](Canvas& canvas) {
    Object* last = nullptr;
    LastControlInTree(canvas.object(), last);
    return last;
  });
  if (!front.object)
    return nullptr;
  Object* window = front.object;
  while (window->parent() && window->parent() != &front.canvas->object())
    window = window->parent();
  return FirstControlInTree(*window);
}

bool UiEvents::PressFocused() {
  Object* control = FocusedControl();
  if (!control)
    return false;
  const auto* rect = control->GetComponent<RectTransform>();
  const Vec2 centre = rect ? rect->ScreenRect().Centre() : Vec2{};
  const Ref<Object> pressed = control;
  for (Kind kind : {Kind::kDown, Kind::kUp, Kind::kClick}) {
    // A handler may close the window that holds the control.
    if (Object* still = pressed.get())
      Deliver(*still, kind, centre);
  }
  return true;
}

void UiEvents::Deliver(Object& element, Kind kind, Vec2 position) {
  const PointerEvent event{position};
  ForHandlers(element, [&](PointerHandler& h) {
    switch (kind) {
      case Kind::kEnter:
        h.OnPointerEnter(event);
        break;
      case Kind::kLeave:
        h.OnPointerExit(event);
        break;
      case Kind::kDown:
        h.OnPointerDown(event);
        break;
      case Kind::kUp:
        h.OnPointerUp(event);
        break;
      case Kind::kClick:
        h.OnPointerClick(event);
        break;
    }
  });
}

bool UiEvents::ParseKind(std::string_view name, Kind& out) {
  static constexpr std::pair<std::string_view, Kind> kNames[] = {{"enter", Kind::kEnter},
                                                                 {"leave", Kind::kLeave},
                                                                 {"down", Kind::kDown},
                                                                 {"up", Kind::kUp},
                                                                 {"click", Kind::kClick}};
  for (const auto& [n, k] : kNames) {
    if (n == name) {
      out = k;
      return true;
    }
  }
  return false;
}

void UiEvents::Process(const Input& input) {
  if (canvases_.empty())
    return;
  const bool pointer_present = input.hover_capable() || input.pointer_held() ||
                               input.pointer_went_down() || input.pointer_went_up();
  Object* hovered = hovered_.get();
  // With no pointer and nothing hovered there is nothing to enter, leave, press or release.
  if (!pointer_present && !hovered)
    return;
  const Vec2 at = input.pointer_position();
  Object* under = HitTest(at);
  // Touch screens have no hover: an element is entered when pressed and left when released.
  if (under != hovered && (pointer_present || hovered)) {
    if (hovered)
      Deliver(*hovered, Kind::kLeave, at);
    if (under && pointer_present)
      Deliver(*under, Kind::kEnter, at);
    hovered_ = pointer_present ? under : nullptr;
  }
  if (input.pointer_went_down() && under) {
    pressed_ = under;
    Deliver(*under, Kind::kDown, at);
  }
  if (input.pointer_went_up()) {
    Object* pressed = pressed_.get();
    if (pressed)
      Deliver(*pressed, Kind::kUp, at);
    if (pressed && pressed == under)
      Deliver(*pressed, Kind::kClick, at);
    pressed_ = nullptr;
  }
}

}  // namespace engine
