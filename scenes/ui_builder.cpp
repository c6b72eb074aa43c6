#include "scenes/ui_builder.h"

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "profile/blackout.h"

namespace starbore::ui {

engine::AnchoredRect Stretch() {
  engine::AnchoredRect r;
  r.anchor_min = {0, 0};
  r.anchor_max = {1, 1};
  return r;
}

engine::AnchoredRect Box(engine::Vec2 anchor, engine::Vec2 offset, engine::Vec2 size) {
  engine::AnchoredRect r;
  r.anchor_min = r.anchor_max = anchor;
  r.pivot = anchor;
  r.anchored_position = offset;
  r.size_delta = size;
  return r;
}

namespace {
engine::Object& Element(engine::World& world, engine::Object* parent, std::string name,
                        const engine::AnchoredRect& layout) {
  engine::Object& o = world.CreateObject(std::move(name), parent);
  o.AddComponent<engine::RectTransform>().layout = layout;
  return o;
}
}  // namespace

engine::Object& Canvas(engine::World& world, std::string name, int sort_order,
                       engine::Object* parent) {
  engine::Object& o = Element(world, parent, std::move(name), Stretch());
  o.AddComponent<engine::Canvas>().sort_order = sort_order;
  o.AddComponent<engine::CanvasScaler>().match = 0.5f;
  return o;
}

engine::Image& Panel(engine::World& world, engine::Object& parent, std::string name,
                     const engine::AnchoredRect& layout, engine::Color color) {
  engine::Object& o = Element(world, &parent, std::move(name), layout);
  auto& image = o.AddComponent<engine::Image>();
  image.color = color;
  return image;
}

engine::Label& Text(engine::World& world, engine::Object& parent, std::string name,
                    const engine::AnchoredRect& layout, std::string text, float font_size,
                    engine::Color color) {
  engine::Object& o = Element(world, &parent, std::move(name), layout);
  auto& label = o.AddComponent<engine::Label>();
  label.text = std::move(text);
  label.font_size = font_size;
  label.color = color;
  label.raycast_target = false;
  return label;
}

engine::Button& Button(engine::World& world, engine::Object& parent, std::string name,
                       const engine::AnchoredRect& layout, std::string caption,
                       engine::Color color) {
  engine::Image& face = Panel(world, parent, std::move(name), layout, color);
  Text(world, face.object(), "Caption", Stretch(), std::move(caption), 64);
  return face.object().AddComponent<engine::Button>();
}

engine::Slider& Slider(engine::World& world, engine::Object& parent, std::string name,
                       const engine::AnchoredRect& layout) {
  engine::Image& track = Panel(world, parent, std::move(name), layout, {1, 1, 1, 0.25f});
  return track.object().AddComponent<engine::Slider>();
}

engine::Object& FadeOverlay(engine::World& world) {
  engine::Object& canvas = Canvas(world, "FadeCanvas", 1000);
  engine::Image& cover = Panel(world, canvas, "Blackout", Stretch(), {0, 0, 0, 1});
  engine::Object& overlay = cover.object();
  auto& anim = overlay.AddComponent<engine::Animator>();
  // Real time, so a fade still runs when the game's time stands still.
  anim.unscaled_time = true;
  anim.states.push_back(
      {"Show", 0.5f, false, {{"", engine::AnimatedProperty::kAlpha, {{0, 0}, {0.5f, 1}}}}});
  anim.states.push_back(
      {"Hide", 0.5f, false, {{"", engine::AnimatedProperty::kAlpha, {{0, 1}, {0.5f, 0}}}}});
  anim.Play("Hide");
  overlay.AddComponent<Blackout>();
  return overlay;
}

}  // namespace starbore::ui
