// Bindings and small behaviours of the interface element classes.
#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/back_control.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_model.h"

namespace engine {

// Connects the interface element classes to the binder by field and method name, and holds the
// arithmetic behind sliders, placement and canvas scale. Placement runs from the nearest canvas
// down: each RectTransform lays itself out in its parent's placement, and ScreenRect turns the
// result into pixels. Slider::DragTo reads that rectangle to turn a pointer position into a value.
// Canvases enter and leave the world's UiEvents as they are attached and detached.
ENGINE_DEFINE_CLASS(Graphic)
void Graphic::Bind(ClassBinder<Graphic>& bind) {
  bind.Field("color", &Graphic::color).Field("raycast_target", &Graphic::raycast_target);
}

ENGINE_DEFINE_CLASS(Image)
void Image::Bind(ClassBinder<Image>& bind) {
  bind.Field("sprite", &Image::sprite).Field("fill_amount", &Image::fill_amount);
}

ENGINE_DEFINE_CLASS(Label)
void Label::Bind(ClassBinder<Label>& bind) {
  bind.Field("text", &Label::text)
      .Field("font_size", &Label::font_size)
      .Field("rich_text", &Label::rich_text);
}

ENGINE_DEFINE_CLASS(UiModel)
void UiModel::Bind(ClassBinder<UiModel>& bind) {
  bind.Field("mesh", &UiModel::mesh)
      .Field("material", &UiModel::material)
      .Field("tilt_degrees", &UiModel::tilt_degrees)
      .Field("spin_degrees_per_second", &UiModel::spin_degrees_per_second)
      .Field("alpha", &UiModel::alpha);
}

// Computed from absolute time with no stored angle: 90 degrees per second at 10 seconds is 900,
// which wraps to 180.
Quat UiModel::Orientation(double seconds) const {
  // Whole turns are taken off in double, so a long session keeps float angles small.
  const double turn = std::fmod(static_cast<double>(spin_degrees_per_second) * seconds, 360.0);
  // The spin is applied first and the tilt second, so the model turns about its own tilted axis.
  return Quat::Euler(tilt_degrees) * Quat::AxisAngle({0, 1, 0}, static_cast<float>(turn));
}

ENGINE_DEFINE_CLASS(BackControl)
void BackControl::Bind(ClassBinder<BackControl>& bind) {
  (void)bind;
}

ENGINE_DEFINE_CLASS(Button)
void Button::Bind(ClassBinder<Button>& bind) {
  bind.Field("interactable", &Button::interactable).Method("Press", &Button::Press);
}

// UiEvents::HitTest ignores `interactable` and Press is also bound by name, so the state is
// checked here.
void Button::Press() {
  if (!interactable || !IsActiveAndEnabled())
    return;
  on_click.Fire(world(), nullptr);
}

ENGINE_DEFINE_CLASS(Slider)
void Slider::Bind(ClassBinder<Slider>& bind) {
  bind.Field("min_value", &Slider::min_value)
      .Field("max_value", &Slider::max_value)
      .Field("whole_numbers", &Slider::whole_numbers)
      .Field("interactable", &Slider::interactable)
      .Field("key_step", &Slider::key_step)
      .Field("value", &Slider::value_)
      .Method("SetValue", &Slider::SetValue);
}

// The limits are sorted first because std::clamp needs lo <= hi, and a slider may run from a high
// min_value to a low max_value.
float Slider::Clamp(float value) const {
  const float lo = std::min(min_value, max_value);
  const float hi = std::max(min_value, max_value);
  // NaN would pass through std::clamp and never equal the stored value, so it becomes the lower
  // limit.
  if (std::isnan(value))
    value = lo;
  value = std::clamp(value, lo, hi);
  return whole_numbers ? std::round(value) : value;
}

// Compares after clamping, so pushing on past an end fires nothing. The value is stored before the
// event, so listeners already read the new one.
void Slider::SetValue(float value) {
  const float clamped = Clamp(value);
  if (clamped == value_)
    return;
  value_ = clamped;
  on_value_changed.Fire(world(), value_);
}

void Slider::SetValueWithoutNotify(float value) {
  value_ = Clamp(value);
}

// Also right for a reversed range: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25. An empty
// range gives 0.
float Slider::normalized_value() const {
  const float span = max_value - min_value;
  return span != 0 ? (value_ - min_value) / span : 0;
}

bool Slider::OnNavigate(NavigationKey key) {
  if (!interactable || (key != NavigationKey::kLeft && key != NavigationKey::kRight))
    return false;
  // Negative for a reversed range, so Right still heads for max_value.
  float step = (max_value - min_value) * key_step;
  // At least one whole unit, or a short range would never move: 0 to 3 with key_step 0.1 gives
  // 0.3, which rounds to 0 and is raised to 1.
  if (whole_numbers)
    step = std::copysign(std::max(1.0f, std::round(std::abs(step))), step);
  SetValue(value_ + (key == NavigationKey::kRight ? step : -step));
  // Taken even at the end of the range; false would let UiEvents::Navigate move the focus off the
  // slider.
  return true;
}

void Slider::DragTo(const PointerEvent& event) {
  if (!interactable)
    return;
  const auto* rect = GetComponent<RectTransform>();
  if (!rect)
    return;
  const Rect r = rect->ScreenRect();
  if (r.width <= 0)
    return;
  // A pointer beyond either edge gives that end. With x 100 and width 200, a press at 150 gives
  // 0.25.
  const float t = std::clamp((event.position.x - r.x) / r.width, 0.0f, 1.0f);
  SetValue(min_value + (max_value - min_value) * t);
}

ENGINE_DEFINE_CLASS(RectTransform)
void RectTransform::Bind(ClassBinder<RectTransform>& bind) {
  (void)bind;
}

// The search starts at the object itself, so a canvas finds itself and a nested canvas hides the
// outer one.
Canvas* RectTransform::canvas() const {
  for (Object* o = &object(); o; o = o->parent()) {
    if (auto* c = o->GetComponent<Canvas>())
      return c;
  }
  return nullptr;
}

Rect RectTransform::CanvasRect() const {
  return Placement().canvas_rect();
}

// UiEvents' HitInTree works out the same placements on its way down the tree; a change here must
// be matched there, or presses miss what is drawn.
UiPlacement RectTransform::Placement() const {
  Object* parent = object().parent();
  if (parent && parent->GetComponent<RectTransform>() && !object().GetComponent<Canvas>())
    return PlacementIn(parent->GetComponent<RectTransform>()->Placement());
  UiPlacement canvas_placement;
  if (Canvas* c = canvas()) {
    const CanvasScale s = c->Scale();
    canvas_placement.layout = {0, 0, s.canvas_size.x, s.canvas_size.y};
    // A canvas's own rectangle is its whole area; its layout and local scale are not applied.
    if (&c->object() == &object())
      return canvas_placement;
  }
  return PlacementIn(canvas_placement);
}

// `r` stays unscaled, while scale and offset travel beside it down to the children.
UiPlacement RectTransform::PlacementIn(const UiPlacement& parent) const {
  const Rect r = LayoutRect(parent.layout, layout);
  const Vec3 scale = object().node().local_scale();
  // The object's own scale grows or shrinks it and everything in it about its pivot.
  const Vec2 pivot{r.x + r.width * layout.pivot.x, r.y + r.height * layout.pivot.y};
  UiPlacement placed{r, parent.scale, parent.offset};
  if (scale.x != 1 || scale.y != 1) {
    placed.scale = {parent.scale.x * scale.x, parent.scale.y * scale.y};
    // Keeps the pivot still: with an unscaled parent, pivot 100 and scale 2, the offset is -100,
    // and 100 * 2 - 100 is 100 again.
    placed.offset = {parent.offset.x + parent.scale.x * pivot.x * (1 - scale.x),
                     parent.offset.y + parent.scale.y * pivot.y * (1 - scale.y)};
  }
  return placed;
}

Rect RectTransform::ScreenRect() const {
  const Canvas* c = canvas();
  const float s = c ? c->Scale().scale : 1.0f;
  const Rect r = CanvasRect();
  return {r.x * s, r.y * s, r.width * s, r.height * s};
}

ENGINE_DEFINE_CLASS(Canvas)
void Canvas::Bind(ClassBinder<Canvas>& bind) {
  bind.Field("sort_order", &Canvas::sort_order);
}

// Without a CanvasScaler, one canvas unit is one pixel.
CanvasScale Canvas::Scale() const {
  const Screen& screen = world().screen();
  const Vec2 pixels{static_cast<float>(screen.width()), static_cast<float>(screen.height())};
  if (const auto* scaler = GetComponent<CanvasScaler>())
    return scaler->Scale(pixels);
  CanvasScale identity;
  identity.scale = 1;
  identity.canvas_size = pixels;
  identity.degenerate = pixels.x <= 0 || pixels.y <= 0;
  return identity;
}

// UiEvents keeps raw pointers, so every Add needs the Remove in OnDetached. The order of adding
// also decides which of two canvases with equal sort_order is in front: the later one.
void Canvas::OnAttached() {
  world().ui_events().Add(*this);
}
void Canvas::OnDetached() {
  world().ui_events().Remove(*this);
}

ENGINE_DEFINE_CLASS(CanvasScaler)
void CanvasScaler::Bind(ClassBinder<CanvasScaler>& bind) {
  bind.Field("match", &CanvasScaler::match)
      .Field("reference_resolution", &CanvasScaler::reference_resolution)
      .Field("wide_matches_height", &CanvasScaler::wide_matches_height);
}

}  // namespace engine
