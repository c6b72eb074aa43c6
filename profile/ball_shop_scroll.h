// The ball shop: a horizontal carousel of the eight ball cards, dragged with the pointer or
// stepped with two arrows (and the wheel), gliding so that one card sits in the centre. Each
// card offers a buy button, a select button or the check mark of the ball in use; ownership and
// the selection live in the preference store, the price comes off the diamond balance.
//
// At a desk, Left and Right (a pad's d-pad) and the mouse wheel turn the row as the arrows do;
// only the centred card's buttons take presses and the focus, so neither a key nor Tab reaches a
// card out of view.
//
// Card slots are in screen pixels (x to the right, y up): card i of offset d (in card steps)
// sits at x = W/2 + interval * (d + i) * W, y = H/2. A card's node holds its slot as its local
// position, and its interface rectangle is anchored there.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/class_binder.h"
#include "engine/core/math.h"
#include "engine/ui/navigation_handler.h"

namespace engine {
class AudioClip;
}

namespace starbore {

class BallShopScroll final : public engine::Behaviour, public engine::NavigationHandler {
  ENGINE_CLASS(BallShopScroll, engine::Behaviour)
 public:
  static constexpr int kBalls = 8;

  engine::Ref<engine::Object> Menu;
  std::vector<engine::Ref<engine::Object>> Ball;      // the cards, in ball order
  std::vector<engine::Ref<engine::Object>> ButArrow;  // 0 the left arrow, 1 the right one
  std::vector<engine::Ref<engine::Object>> BuyBalls;
  std::vector<engine::Ref<engine::Object>> SetBalls;
  std::vector<engine::Ref<engine::Object>> BoughtCheckMark;
  engine::Ref<engine::Object> Nodiamonds;
  std::shared_ptr<const engine::AudioClip> clickSound;
  int ball = 0;            // the card in the centre
  float interval = 0.75f;  // between neighbouring cards, in screen widths
  float scaleScroll = 1;   // card steps per screen width dragged
  std::array<int, kBalls> priceball{0, 150, 500, 1000, 5000, 10000, 50000, 100000};

  void ButLeft();
  void ButRigth();
  void BuyBall(int i);
  void SelBall(int i);
  void ResetBall();

  void Start() override;
  void Update() override;
  // Left and Right while the focus is in the shop.
  bool OnNavigate(engine::NavigationKey key) override;

 private:
  int Cards() const { return static_cast<int>(Ball.size()); }
  float SlotX(float offset, int card) const;
  void Place(int card, float x);
  void PlaceAll(float offset);
  float CardX(int card) const;
  void Drag();
  void Glide();
  void ShowCardButtons();
  // One step of the row from a key or the wheel: as an arrow, when there is a ball that way and
  // no glide is running.
  void Turn(int direction);
  // Takes the screen size afresh; true when it changed since the last time.
  bool TakeScreen();

  engine::Vec3 XYstart, XYmove, XYfinish;
  float distance = 0;
  float distancelast = 0;
  bool skroll = false;
  float deltaX = 0;
  int setball = 0;
  float speedScroll = 0;
  int width = 0, height = 0;
  std::array<bool, kBalls> buyball{};  // owned, per ball
};

}  // namespace starbore
