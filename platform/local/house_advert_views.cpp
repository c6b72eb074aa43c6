#include "platform/local/house_advert_views.h"

#include <string>
#include <utility>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_builder.h"
#include "platform/local/advert_countdown.h"

namespace platform::local {
namespace {

using engine::ui::Box;
using engine::ui::Panel;
using engine::ui::Stretch;

constexpr engine::Color kSpace{0.02f, 0.025f, 0.07f, 1};
constexpr engine::Color kCardFace{0.07f, 0.085f, 0.2f, 1};
constexpr engine::Color kMuted{0.72f, 0.78f, 0.94f, 1};
constexpr engine::Color kGold{1, 0.82f, 0.3f, 1};
constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kEmber{0.93f, 0.42f, 0.18f, 1};
constexpr engine::Color kStar{0.85f, 0.9f, 1, 0.55f};

// Faint stars on the card, clear of the text band: fractions of the card and a size in units.
struct Star {
  float x, y, size;
};
constexpr Star kStars[] = {{0.08f, 0.86f, 10}, {0.9f, 0.8f, 14},   {0.16f, 0.74f, 8},
                           {0.82f, 0.93f, 8},  {0.06f, 0.22f, 12}, {0.93f, 0.28f, 8},
                           {0.2f, 0.27f, 8},   {0.76f, 0.2f, 10},  {0.5f, 0.77f, 8}};

// A row spanning the parent's width less `inset` on each side, `height` tall, its pivot at the
// parent's height fraction `y` (and its own, so 1 hangs it from the top), moved by `offset_y`.
engine::AnchoredRect Row(float y, float offset_y, float height, float inset) {
  engine::AnchoredRect r;
  r.anchor_min = {0, y};
  r.anchor_max = {1, y};
  r.pivot = {0.5f, y};
  r.anchored_position = {0, offset_y};
  r.size_delta = {-2 * inset, height};
  return r;
}

// A root canvas fitted as the game's are, kept when the game switches scenes.
engine::Object& KeptCanvas(engine::World& world, std::string name, int sort_order) {
  engine::Object& root = engine::ui::Canvas(world, std::move(name), sort_order);
  world.KeepAcrossScenes(root);
  return root;
}

// Plain text: the house adverts carry no markup.
engine::Label& Text(engine::World& world, engine::Object& parent, std::string name,
                    const engine::AnchoredRect& layout, std::string text, float font_size,
                    engine::Color color) {
  engine::Label& label =
      engine::ui::Text(world, parent, std::move(name), layout, std::move(text), font_size, color);
  label.rich_text = false;
  return label;
}

}  // namespace

engine::Object& ShowAdvertCard(engine::World& world, const AdvertCardLook& look,
                               std::function<void()> on_close) {
  engine::Object& root = KeptCanvas(world, "AdvertCard", kAdvertCardSortOrder);
  // The cover comes first in the canvas: it holds the keyboard's focus only while no close
  // control is showing, and the card above it takes the presses that land on it.
  engine::Image& cover = Panel(world, root, "Cover", Stretch(), kSpace);
  engine::Object& card = Panel(world, root, "Card", Stretch({48, 96}), kCardFace).object();
  for (const Star& star : kStars) {
    Panel(world, card, "Star", Box({star.x, star.y}, {}, {star.size, star.size}), kStar)
        .raycast_target = false;
  }
  Text(world, card, "Heading", Row(1, -56, 90, 40), "ADVERTISEMENT", 60, kMuted);
  Panel(world, card, "Rule", Row(1, -166, 6, 300), kEmber).raycast_target = false;
  Text(world, card, "Title", Row(0.66f, 0, 200, 40), "STARBORE", 120, kGold);
  Text(world, card, "Pitch", Row(0.5f, 0, 200, 40), "Roll further. Collect every ball.", 64,
       kWhite);
  Text(world, card, "Note", Row(0.36f, 0, 160, 40), look.note, 48, kMuted);
  engine::Label& countdown = Text(world, card, "Countdown", Row(0, 80, 140, 40), "", 56, kMuted);

  engine::Image& close_face =
      Panel(world, card, "Close", Box({0.5f, 0}, {0, 80}, {520, 140}), kEmber);
  engine::Object& close = close_face.object();
  Text(world, close, "Caption", Stretch(), "CLOSE \u00d7", 64, kWhite);
  close.AddComponent<engine::Button>().on_click.AddListener(
      [on_close = std::move(on_close)](const engine::Value&) {
        if (on_close)
          on_close();
      });
  close.SetActive(false);

  auto& wait = cover.object().AddComponent<AdvertCountdown>();
  wait.seconds_left = look.wait_seconds;
  wait.lead = look.countdown_lead;
  wait.label = &countdown;
  wait.close_control = &close;
  wait.ShowSeconds();
  return root;
}

engine::Object& ShowAdvertBanner(engine::World& world, engine::BannerSize size,
                                 engine::BannerPosition position) {
  engine::Object& root = KeptCanvas(world, "AdvertBanner", kAdvertBannerSortOrder);
  const float y = position == engine::BannerPosition::kTop ? 1.0f : 0.0f;
  const engine::Vec2 points = {320, 50};
  engine::AnchoredRect strip_layout;
  if (size == engine::BannerSize::kStandard) {
    strip_layout = Box({0.5f, y}, {}, points * kCanvasUnitsPerPoint);
  } else {
    strip_layout = Row(y, 0, points.y * kCanvasUnitsPerPoint, 0);
  }
  engine::Object& strip = Panel(world, root, "Strip", strip_layout, kCardFace).object();
  Text(world, strip, "Tag", Box({0, 0.5f}, {24, 0}, {90, 60}), "AD", 32, kGold);
  Text(world, strip, "Text", Stretch({120, 10}), "STARBORE: roll further!", 48, kWhite);
  return root;
}

}  // namespace platform::local
