#include "engine/ui/ui_events.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/input.h"
#include "engine/core/object.h"
#include "engine/ui/back_control.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/navigation_handler.h"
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

void ControlsInTree(Object& object, std::vector<Object*>& out) {
  if (!object.IsActiveInHierarchy() || object.IsPendingDestroy())
    return;
  if (IsControl(object))
    out.push_back(&object);
  for (const auto& child : object.children())
    ControlsInTree(*child, out);
}

// Controls in the tree, counting no further than `limit`.
std::size_t CountControls(const Object& object, std::size_t limit, std::size_t found = 0) {
  if (found >= limit || !object.IsActiveInHierarchy() || object.IsPendingDestroy())
    return found;
  if (IsControl(object))
    ++found;
  for (const auto& child : object.children())
    found = CountControls(*child, limit, found);
  return found;
}

Object* BackControlInTree(Object& object) {
  if (!object.IsActiveInHierarchy() || object.IsPendingDestroy())
    return nullptr;
  if (object.GetComponent<BackControl>() && IsControl(object))
    return &object;
  for (const auto& child : object.children()) {
    if (Object* found = BackControlInTree(*child))
      return found;
  }
  return nullptr;
}

Rect RectOf(const Object& object) {
  const auto* rect = object.GetComponent<RectTransform>();
  return rect ? rect->ScreenRect() : Rect{};
}

Vec2 CentreOf(const Object& object) {
  return RectOf(object).Centre();
}

// A control that lies the way an arrow points, measured from the focused control as spatial
// navigation weighs it: rows and columns matter, not only centres, so the step buttons at both
// ends of a row are below the wide control above them, and Right in a row stays in the row.
struct Heading {
  bool horizontal;
  float sign;  // +1 towards larger coordinates

  struct Measure {
    bool in_beam;      // overlaps the focus across the direction
    bool beyond;       // wholly ahead of the focus
    float near_gap;    // from the focus's leading edge to the candidate's near edge
    float far_gap;     // ... to its far edge
    float off_centre;  // its centre's distance off to the side
    float Weight() const { return 13 * near_gap * near_gap + off_centre * off_centre; }
  };

  Measure Of(const Rect& from, const Rect& to) const {
    const float f0 = horizontal ? from.x : from.y;
    const float f1 = f0 + (horizontal ? from.width : from.height);
    const float t0 = horizontal ? to.x : to.y;
    const float t1 = t0 + (horizontal ? to.width : to.height);
    const float g0 = horizontal ? from.y : from.x;
    const float g1 = g0 + (horizontal ? from.height : from.width);
    const float u0 = horizontal ? to.y : to.x;
    const float u1 = u0 + (horizontal ? to.height : to.width);
    Measure m;
    m.in_beam = u1 >= g0 && u0 <= g1;
    m.near_gap = std::max(0.0f, sign > 0 ? t0 - f1 : f0 - t1);
    m.far_gap = sign > 0 ? t1 - f1 : f0 - t0;
    m.beyond = sign > 0 ? t0 >= f1 : t1 <= f0;
    m.off_centre = std::abs((u0 + u1) / 2 - (g0 + g1) / 2);
    return m;
  }

  // Whether `a` is the better next focus than `b`. One in the focus's beam wins over one out of
  // it, across a row always and down a column unless the other ends nearer than it begins.
  bool Better(const Measure& a, const Measure& b) const {
    if (a.in_beam != b.in_beam) {
      const Measure& beam = a.in_beam ? a : b;
      const Measure& other = a.in_beam ? b : a;
      if (!other.beyond || horizontal || beam.near_gap < other.far_gap)
        return a.in_beam;
    }
    return a.Weight() < b.Weight();
  }
};

void NearestControlInTree(Object& object, Vec2 point, Object*& nearest, float& distance) {
  if (!object.IsActiveInHierarchy() || object.IsPendingDestroy())
    return;
  if (IsControl(object)) {
    const Vec2 d = CentreOf(object) - point;
    const float squared = d.x * d.x + d.y * d.y;
    if (!nearest || squared < distance) {
      nearest = &object;
      distance = squared;
    }
  }
  for (const auto& child : object.children())
    NearestControlInTree(*child, point, nearest, distance);
}

// The canvas's child that holds the control; a control that stands loose on the canvas (a menu's
// buttons) belongs with the others there, so its window is the canvas.
Object* WindowOf(Object& control) {
  Object* window = &control;
  while (window->parent() && !window->parent()->GetComponent<Canvas>())
    window = window->parent();
  if (window == &control && window->parent())
    return window->parent();
  return window;
}

bool IsInside(const Object& object, const Object& ancestor) {
  for (const Object* o = &object; o; o = o->parent()) {
    if (o == &ancestor)
      return true;
  }
  return false;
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

// The last element in tree order (drawn last, so on top) under the point. Elements are placed
// from the top down, each in its parent's placement, as RectTransform::Placement would find them;
// `parent` is null when the parent has no rectangle of its own.
void HitInTree(Object& object, const UiPlacement* parent, HitWalk walk_in, Object*& hit) {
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
  UiPlacement own;
  if (rect) {
    if (own_canvas)
      own.layout = walk.canvas_rect;
    else
      own = rect->PlacementIn(parent ? *parent : UiPlacement{walk.canvas_rect});
    // A fully transparent element (a faded-out cover) lets presses through.
    if (TakesPresses(object)) {
      const Rect r = own.canvas_rect();
      const Rect screen{r.x * walk.scale, r.y * walk.scale, r.width * walk.scale,
                        r.height * walk.scale};
      if (screen.Contains(walk.point))
        hit = &object;
    }
  }
  for (const auto& child : object.children())
    HitInTree(*child, rect ? &own : nullptr, walk, hit);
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

Object* UiEvents::FrontWindow() const {
  const InCanvas front = InFrontmostCanvas([](Canvas& canvas) {
    Object* last = nullptr;
    LastControlInTree(canvas.object(), last);
    return last;
  });
  return front.object ? WindowOf(*front.object) : nullptr;
}

Object* UiEvents::FocusedControl() const {
  Object* window = FrontWindow();
  const auto usable = [window](const Object* focus) {
    return focus && window && IsControl(*focus) && IsInside(*focus, *window);
  };
  if (Object* focus = focused_.get(); usable(focus))
    return focus;
  for (const WindowFocus& remembered : remembered_) {
    if (remembered.window.get() != window)
      continue;
    if (usable(remembered.control.get()))
      return remembered.control.get();
    Object* nearest = nullptr;
    float nearest_distance = 0;
    NearestControlInTree(*window, remembered.centre, nearest, nearest_distance);
    if (nearest)
      return nearest;
  }
  for (Object* o = hovered_.get(); o; o = o->parent()) {
    if (IsControl(*o))
      return o;
  }
  return window ? FirstControlInTree(*window) : nullptr;
}

void UiEvents::SetFocus(Object& control) {
  focused_ = &control;
  Object* window = WindowOf(control);
  std::erase_if(remembered_, [window](const WindowFocus& r) {
    return !r.window.get() || !r.control.get() || r.window.get() == window;
  });
  remembered_.push_back({window, &control, CentreOf(control)});
}

bool UiEvents::Press(Object& control) {
  const auto* rect = control.GetComponent<RectTransform>();
  const Vec2 centre = rect ? rect->ScreenRect().Centre() : Vec2{};
  const Ref<Object> pressed = &control;
  for (Kind kind : {Kind::kDown, Kind::kUp, Kind::kClick}) {
    // A handler may close the window that holds the control.
    if (Object* still = pressed.get())
      Deliver(*still, kind, centre);
  }
  return true;
}

bool UiEvents::PressFocused() {
  Object* control = FocusedControl();
  return control && Press(*control);
}

void UiEvents::CollectControls(Object& window) {
  window_controls_.clear();
  ControlsInTree(window, window_controls_);
}

bool UiEvents::MoveFocus(NavigationKey key) {
  Object* window = FrontWindow();
  if (!window)
    return false;
  CollectControls(*window);
  if (window_controls_.size() < 2)
    return false;
  Object* current = FocusedControl();
  if (!ring_shown_ || !current) {
    // The first key shows where the focus is before it moves anything.
    SetFocus(current ? *current : *window_controls_.front());
    ring_shown_ = true;
    return true;
  }
  const auto here = std::find(window_controls_.begin(), window_controls_.end(), current);
  const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(window_controls_.size());
  const std::ptrdiff_t index = here == window_controls_.end() ? 0 : here - window_controls_.begin();
  if (key == NavigationKey::kNext || key == NavigationKey::kPrevious) {
    const std::ptrdiff_t step = key == NavigationKey::kNext ? 1 : count - 1;
    SetFocus(*window_controls_[static_cast<std::size_t>((index + step) % count)]);
    return true;
  }
  const Vec2 direction = key == NavigationKey::kUp     ? Vec2{0, 1}
                         : key == NavigationKey::kDown ? Vec2{0, -1}
                         : key == NavigationKey::kLeft ? Vec2{-1, 0}
                                                       : Vec2{1, 0};
  const Rect from = RectOf(*current);
  const Heading heading{direction.x != 0, direction.x != 0 ? direction.x : direction.y};
  Object* best = nullptr;
  Heading::Measure best_measure{};
  for (Object* candidate : window_controls_) {
    if (candidate == current)
      continue;
    const Rect to = RectOf(*candidate);
    const Vec2 delta = to.Centre() - from.Centre();
    // Controls beside the focus, not ahead of it, are not that way.
    if (delta.x * direction.x + delta.y * direction.y < 1)
      continue;
    const Heading::Measure measure = heading.Of(from, to);
    if (!best || heading.Better(measure, best_measure)) {
      best = candidate;
      best_measure = measure;
    }
  }
  if (!best)
    return false;
  SetFocus(*best);
  return true;
}

bool UiEvents::Navigate(NavigationKey key) {
  switch (key) {
    case NavigationKey::kSubmit:
      return PressFocused();
    case NavigationKey::kBack: {
      Object* window = FrontWindow();
      Object* back = window ? BackControlInTree(*window) : nullptr;
      return back && Press(*back);
    }
    default:
      break;
  }
  if (ring_shown_) {
    if (Object* focus = FocusedControl()) {
      for (Object* o = focus; o; o = o->parent()) {
        for (const auto& component : o->components()) {
          auto* handler = dynamic_cast<NavigationHandler*>(component.get());
          if (handler && component->enabled() && handler->OnNavigate(key))
            return true;
        }
      }
    }
  }
  return MoveFocus(key);
}

Object* UiEvents::FocusRing() const {
  if (!ring_shown_)
    return nullptr;
  Object* window = FrontWindow();
  if (!window || CountControls(*window, 2) < 2)
    return nullptr;
  return FocusedControl();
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
  ProcessPointer(input);
  back_unanswered_ = false;
  for (const NavigationKey key : input.navigation_presses()) {
    if (!Navigate(key) && key == NavigationKey::kBack)
      back_unanswered_ = true;
  }
}

void UiEvents::ProcessPointer(const Input& input) {
  if (canvases_.empty())
    return;
  const bool pointer_present = input.hover_capable() || input.pointer_held() ||
                               input.pointer_went_down() || input.pointer_went_up();
  Object* hovered = hovered_.get();
  // With no pointer and nothing hovered there is nothing to enter, leave, press or release.
  if (!pointer_present && !hovered)
    return;
  const Vec2 at = input.pointer_position();
  const bool moved = !(at == last_pointer_);
  // The pointer in use again: the keys' focus ring gives way to it.
  if (input.pointer_went_down() || moved)
    ring_shown_ = false;
  last_pointer_ = at;
  Object* under = HitTest(at);
  // Touch screens have no hover: an element is entered when pressed and left when released.
  if (under != hovered && (pointer_present || hovered)) {
    if (hovered)
      Deliver(*hovered, Kind::kLeave, at);
    if (under && pointer_present)
      Deliver(*under, Kind::kEnter, at);
    hovered_ = pointer_present ? under : nullptr;
    // The keys go on from where the pointer was.
    for (Object* o = under; o && pointer_present; o = o->parent()) {
      if (IsControl(*o)) {
        SetFocus(*o);
        break;
      }
    }
  }
  if (input.pointer_went_down() && under) {
    pressed_ = under;
    Deliver(*under, Kind::kDown, at);
  } else if (Object* pressed = pressed_.get(); pressed && moved && input.pointer_held()) {
    // A held press follows the pointer wherever it goes, off its element too (a slider's handle).
    const PointerEvent event{at};
    ForHandlers(*pressed, [&event](PointerHandler& h) { h.OnPointerDrag(event); });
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
