/*
 * Moves the row of ball cards and handles buying and choosing balls. Each frame Update takes the
 * screen size, then wheel, drag and glide, and last refreshes the buttons and arrows. The row
 * rests at distancelast, an offset in card steps from 0 for the first card down to 1 - Cards(),
 * and ball is that offset negated. While skroll is true the cards are gliding there. The
 * preference store holds ownership and choice; setball and buyball are working copies that
 * ResetBall reloads.
 */
#include "profile/ball_shop_scroll.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "engine/prefs/accessibility.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "language_sound/sound_manager.h"
#include "profile/menu.h"
#include "services/analytics_events.h"

namespace starbore {
namespace {

// Short lists and empty references are passed over, so a scene may leave entries out.
void SetEntry(const std::vector<engine::Ref<engine::Object>>& list, int index, bool active) {
  if (index < 0 || index >= static_cast<int>(list.size()))
    return;
  if (engine::Object* o = list[static_cast<std::size_t>(index)].get())
    o->SetActive(active);
}

// Halves go to the even neighbour: -0.5 gives 0, -1.5 and -2.5 give -2.
float RoundHalfEven(float value) {
  // nearbyint follows the current rounding mode, which is to nearest even unless something changes
  // it.
  return std::nearbyint(value);
}

// The daily bonus writes "BuyBall4" by its literal name, so this format has to stay in step with
// it.
std::string OwnedKey(int i) {
  return "BuyBall" + std::to_string(i);
}

}  // namespace

ENGINE_DEFINE_CLASS(BallShopScroll)
void BallShopScroll::Bind(engine::ClassBinder<BallShopScroll>& bind) {
  bind.Field("Menu", &BallShopScroll::Menu)
      .Field("Ball", &BallShopScroll::Ball)
      .Field("ButArrow", &BallShopScroll::ButArrow)
      .Field("BuyBalls", &BallShopScroll::BuyBalls)
      .Field("SetBalls", &BallShopScroll::SetBalls)
      .Field("BoughtCheckMark", &BallShopScroll::BoughtCheckMark)
      .Field("Nodiamonds", &BallShopScroll::Nodiamonds)
      .Field("clickSound", &BallShopScroll::clickSound)
      .Field("ball", &BallShopScroll::ball)
      .Field("interval", &BallShopScroll::interval)
      .Field("scaleScroll", &BallShopScroll::scaleScroll)
      .Field("priceball", &BallShopScroll::priceball)
      .Field("XYstart", &BallShopScroll::XYstart)
      .Field("XYmove", &BallShopScroll::XYmove)
      .Field("XYfinish", &BallShopScroll::XYfinish)
      .Field("distance", &BallShopScroll::distance)
      .Field("distancelast", &BallShopScroll::distancelast)
      .Field("skroll", &BallShopScroll::skroll)
      .Field("deltaX", &BallShopScroll::deltaX)
      .Field("setball", &BallShopScroll::setball)
      .Field("speedScroll", &BallShopScroll::speedScroll)
      .Field("width", &BallShopScroll::width)
      .Field("height", &BallShopScroll::height)
      .Field("buyball", &BallShopScroll::buyball)
      .Method("ButLeft", &BallShopScroll::ButLeft)
      .Method("ButRigth", &BallShopScroll::ButRigth)
      .Method("BuyBall", &BallShopScroll::BuyBall)
      .Method("SelBall", &BallShopScroll::SelBall)
      .Method("ResetBall", &BallShopScroll::ResetBall);
}

void BallShopScroll::Start() {
  buyball.fill(false);
  // Has to come before PlaceAll, since the slots are computed from width and height.
  TakeScreen();
  engine::PreferenceStore& prefs = world().prefs();
  // Ball 0 is made owned before ResetBall reads the keys, so there is a ball to select from the
  // start.
  if (prefs.GetInt(OwnedKey(0)) == 0)
    prefs.SetInt(OwnedKey(0), 1);
  PlaceAll(0);
  // The first glide puts every card into its slot and scales it.
  skroll = true;
  ResetBall();
}

bool BallShopScroll::TakeScreen() {
  const engine::Screen& screen = world().screen();
  if (screen.width() == width && screen.height() == height)
    return false;
  width = screen.width();
  height = screen.height();
  // Two screen widths a second: at the default interval of 0.75, a glide of one card takes 0.375
  // seconds.
  speedScroll = 2.0f * static_cast<float>(width);
  return true;
}

// With a width of 1000 and interval 0.75, offset 0 puts card 0 at 500 and card 1 at 1250; offset
// -1 brings card 1 to 500.
float BallShopScroll::SlotX(float offset, int card) const {
  const float w = static_cast<float>(width);
  return w / 2 + interval * (offset + static_cast<float>(card)) * w;
}

float BallShopScroll::CardX(int card) const {
  const engine::Object* o = Ball[static_cast<std::size_t>(card)].get();
  return o ? o->node().local_position().x : 0.0f;
}

void BallShopScroll::Place(int card, float x) {
  engine::Object* o = Ball[static_cast<std::size_t>(card)].get();
  if (!o)
    return;
  const float y = static_cast<float>(height) / 2;
  o->node().SetLocalPosition({x, y, 0});
  const float w = static_cast<float>(width);
  const float half = static_cast<float>(width / 2);
  // Full size at the centre, shrinking with distance down to 0.7. At width 1000, a card at x = 600
  // gets 0.9, while a neighbour 750 pixels away would get 0.25 and is held at 0.7.
  const float s = w > 0 ? std::max(1 - std::abs(x - half) / w, 0.7f) : 1.0f;
  o->node().SetLocalScale({s, s, 1});
  auto* rect = o->GetComponent<engine::RectTransform>();
  if (!rect)
    return;
  // The slot is in screen pixels; the rectangle is placed in its parent's canvas units.
  engine::Rect parent{0, 0, w, static_cast<float>(height)};
  if (const engine::Object* up = o->parent()) {
    if (const auto* up_rect = up->GetComponent<engine::RectTransform>())
      parent = up_rect->ScreenRect();
  }
  const engine::Canvas* canvas = rect->canvas();
  const float pixels = canvas ? canvas->Scale().scale : 1.0f;
  if (pixels <= 0)
    return;
  // Both anchors sit on the parent's origin corner, so the position is measured from there. With x
  // = 500, a parent at 100 and a scale of 2, the card lands at 200 units.
  rect->layout.anchor_min = rect->layout.anchor_max = {0, 0};
  rect->layout.anchored_position = {(x - parent.x) / pixels, (y - parent.y) / pixels};
}

void BallShopScroll::PlaceAll(float offset) {
  for (int i = 0; i < Cards(); ++i)
    Place(i, SlotX(offset, i));
}

void BallShopScroll::Update() {
  if (Cards() == 0)
    return;
  // A new screen size (the quality toggle asks for one) moves the slots: the centred card
  // stays centred on the screen there is now.
  if (TakeScreen()) {
    PlaceAll(distancelast);
    // A running glide is dropped, because its positions and deltaX were in pixels of the old size.
    skroll = false;
    deltaX = 0;
  }
  const engine::Vec2 wheel = world().input().scroll();
  // The wheel is ignored while the Nodiamonds object is showing, as dragging is in Drag.
  if (!(Nodiamonds && Nodiamonds->IsActiveInHierarchy())) {
    // Down or right brings the next ball.
    if (wheel.y < 0 || wheel.x > 0)
      Turn(1);
    else if (wheel.y > 0 || wheel.x < 0)
      Turn(-1);
  }
  // Drag runs before Glide so that a release starts its glide in the same frame.
  Drag();
  Glide();
  ShowCardButtons();
  SetEntry(ButArrow, 0, ball > 0);
  SetEntry(ButArrow, 1, ball < Cards() - 1);
}

void BallShopScroll::Drag() {
  if (Nodiamonds && Nodiamonds->IsActiveInHierarchy())
    return;
  const engine::Input& input = world().input();
  const float screen_width = static_cast<float>(world().screen().width());
  if (screen_width <= 0)
    return;
  // The offset that centres the last card: -7 with eight cards.
  const float last = static_cast<float>(1 - Cards());
  const engine::Vec2 at = input.pointer_position();
  if (input.pointer_went_down())
    XYstart = {at.x, at.y, 0};
  if (input.pointer_held()) {
    XYmove = {at.x, at.y, 0};
    // While a glide runs, a small movement is no drag yet and the glide goes on.
    const bool small = std::abs(XYstart.x - XYmove.x) / screen_width <= 0.05f;
    // Without this check a tap during a glide would stop it. Past 5 percent of the screen width
    // the drag takes over, and its offset counts from distancelast, the row's target, not from
    // where the cards are at that moment.
    if (!(skroll && small)) {
      distance = distancelast + (XYmove.x - XYstart.x) * scaleScroll / screen_width;
      skroll = false;
      distance = std::clamp(distance, last, 0.0f);
      PlaceAll(distance);
    }
  }
  // If skroll is still set, the press never became a drag, and the glide keeps its target.
  if (input.pointer_went_up() && !skroll) {
    XYfinish = {at.x, at.y, 0};
    distancelast =
        std::min(distancelast + (XYfinish.x - XYstart.x) * scaleScroll / screen_width, 0.0f);
    // The limit is a whole number, so rounding cannot leave the row's range. Dragging 600 of 1000
    // pixels to the left from offset 0 gives -0.6, which rounds to -1 and makes ball 1; 500 pixels
    // gives -0.5 and returns to 0.
    distancelast = RoundHalfEven(std::max(distancelast, last));
    skroll = true;
    deltaX = SlotX(distancelast, 0) - CardX(0);
    ball = static_cast<int>(-distancelast);
  }
}

void BallShopScroll::Glide() {
  if (!skroll)
    return;
  // With reduced motion the row steps: the cards are in their new slots at once.
  if (engine::ReduceMotion(world().prefs(), world().application())) {
    PlaceAll(distancelast);
    deltaX = 0;
    skroll = false;
    return;
  }
  // Card 0 stands for the whole row: the other cards move by the same step, so the spacing holds.
  // The sign of deltaX gives the direction.
  deltaX = SlotX(distancelast, 0) - CardX(0);
  const float step = world().time().delta_time() * speedScroll;
  for (int i = 0; i < Cards(); ++i) {
    // Reached when the row is already in place, or when an earlier card in this pass has just
    // arrived; the remaining cards then go straight to their slots.
    if (deltaX == 0) {
      Place(i, SlotX(distancelast, i));
      skroll = false;
      continue;
    }
    Place(i, CardX(i) + (deltaX > 0 ? step : -step));
    const float remaining = SlotX(distancelast, 0) - CardX(0);
    // Card 0 has reached or passed its slot. Clearing deltaX sends the cards after it through the
    // branch above, so the row lands together without overshoot.
    if ((deltaX > 0 && remaining <= 0) || (deltaX < 0 && remaining >= 0)) {
      Place(i, SlotX(distancelast, i));
      deltaX = 0;
      skroll = false;
    }
  }
}

void BallShopScroll::ShowCardButtons() {
  // Each ball shows one of three things: the check mark if in use, else the select button if
  // owned, else the buy button. Being in use outranks ownership.
  for (int i = 0; i < kBalls; ++i) {
    const bool in_use = i == setball;
    const bool owned = buyball[static_cast<std::size_t>(i)];
    SetEntry(BoughtCheckMark, i, in_use);
    SetEntry(BuyBalls, i, !in_use && !owned);
    SetEntry(SetBalls, i, !in_use && owned);
    for (const auto* list : {&BuyBalls, &SetBalls}) {
      if (i >= static_cast<int>(list->size()))
        continue;
      const engine::Object* o = (*list)[static_cast<std::size_t>(i)].get();
      if (auto* button = o ? o->GetComponent<engine::Button>() : nullptr)
        button->interactable = i == ball;
    }
  }
}

bool BallShopScroll::OnNavigate(engine::NavigationKey key) {
  if (key != engine::NavigationKey::kLeft && key != engine::NavigationKey::kRight)
    return false;
  // The key counts as handled even when Turn does nothing, at an end of the row or during a glide.
  Turn(key == engine::NavigationKey::kLeft ? -1 : 1);
  return true;
}

void BallShopScroll::Turn(int direction) {
  // Returning here also skips the click, which ButLeft and ButRigth play even when the row cannot
  // move.
  if (skroll || (direction < 0 && ball <= 0) || (direction > 0 && ball >= Cards() - 1))
    return;
  if (direction < 0)
    ButLeft();
  else
    ButRigth();
}

// Reads the choice and ownership back from the store, which picks up a ball granted elsewhere,
// such as by the daily bonus.
void BallShopScroll::ResetBall() {
  engine::PreferenceStore& prefs = world().prefs();
  setball = prefs.GetInt("TypeBall");
  for (int i = 0; i < kBalls; ++i)
    buyball[static_cast<std::size_t>(i)] = prefs.GetInt(OwnedKey(i)) == 1;
  ShowCardButtons();
}

void BallShopScroll::ButLeft() {
  if (!skroll) {
    skroll = true;
    // One step toward the first card, held within the row: -2 becomes -1 and ball becomes 1, while
    // 0 stays 0.
    distancelast = std::max(std::min(distancelast + 1, 0.0f), static_cast<float>(1 - Cards()));
    ball = static_cast<int>(-RoundHalfEven(distancelast));
  }
  SoundManager::PlaySounds(clickSound);
}

void BallShopScroll::ButRigth() {
  if (!skroll) {
    skroll = true;
    // The mirror step toward the last card; with eight cards, -7 stays -7.
    distancelast = std::max(std::min(distancelast - 1, 0.0f), static_cast<float>(1 - Cards()));
    ball = static_cast<int>(-RoundHalfEven(distancelast));
  }
  SoundManager::PlaySounds(clickSound);
}

// Checks the index, then ownership, then the balance, and writes nothing to the store until all
// three pass. Buying does not select the ball; that is left to SelBall.
void BallShopScroll::BuyBall(int i) {
  SoundManager::PlaySounds(clickSound);
  if (i < 0 || i >= kBalls) {
    world().log().Write("BallShopScroll: no ball " + std::to_string(i));
    return;
  }
  engine::PreferenceStore& prefs = world().prefs();
  const auto index = static_cast<std::size_t>(i);
  // A second tap before the card changes, or a ball the daily bonus gave since the last
  // reload, is owned already: nothing is charged and nothing is reported.
  if (buyball[index] || prefs.GetInt(OwnedKey(i)) == 1) {
    // Brings the copy up to date, so the next ShowCardButtons offers select instead of buy.
    buyball[index] = true;
    return;
  }
  const int price = priceball[index];
  const int stored = prefs.GetInt("Money");
  starbore::Menu* menu = Menu ? Menu->GetComponent<starbore::Menu>() : nullptr;
  // Without a menu component the stored balance stands in for the counter.
  const float shown = menu ? menu->money : static_cast<float>(stored);
  // The counter may still be counting down from a purchase a moment ago and show more than
  // the balance holds: the stored balance has to cover the price too.
  if (shown < static_cast<float>(price) || stored < price) {
    if (Nodiamonds)
      Nodiamonds->SetActive(true);
    return;
  }
  prefs.SetInt("Money", stored - price);
  if (menu)
    menu->SetMoney();
  prefs.SetInt(OwnedKey(i), 1);
  LogBuyBallEvent(world(), i);
  buyball[index] = true;
}

void BallShopScroll::SelBall(int i) {
  SoundManager::PlaySounds(clickSound);
  if (i < 0 || i >= kBalls) {
    world().log().Write("BallShopScroll: no ball " + std::to_string(i));
    return;
  }
  // Written before ResetBall, which reads the key back into setball and moves the check mark.
  world().prefs().SetInt("TypeBall", i);
  ResetBall();
}

}  // namespace starbore
