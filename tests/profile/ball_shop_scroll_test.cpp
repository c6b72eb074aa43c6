/*
 * Drives the ball shop inside the real menu scene: dragging, arrows, keys and wheel turn a row of
 * eight cards, and buying or selecting a ball changes the stored preferences. Tests prepare
 * preferences, open the shop, act through buttons, input or the component itself, then advance
 * frames before reading card positions. Turning sets the current ball at once, while the cards
 * glide after it, so many checks wait for the glide to end. Money exists twice, as a stored
 * balance and as a counter that runs towards it, and a purchase has to satisfy both.
 */
#include "profile/ball_shop_scroll.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "tests/profile/menu_fixture.h"

namespace starbore::testing {
namespace {

constexpr float kWidth = 1080, kHeight = 1920;

struct ShopTest : MenuTest {
  // The menu with the shop open and its first glide over; the bonus panel is out of the way.
  void OpenShop() {
    // A record dated today with day 1 claimed means nothing is offered. A last day of 0 would
    // bring the panel up even with today's date.
    prefs().SetInt("NomberDailyBonusLast", 1);
    prefs().SetInt("YearDailyBonus", today.year);
    prefs().SetInt("MonthDailyBonus", today.month);
    prefs().SetInt("DayDailyBonus", today.day);
    OpenMenu();
    Press("Canvas/Main/Shop");
    game.Seconds(0.5);
  }
  BallShopScroll& shop() { return *game->FindComponent<BallShopScroll>(); }
  // Calls the button directly instead of sending a pointer event, so hit testing plays no part.
  // The path must name an existing object with a button.
  void Press(const char* path) { game->FindByPath(path)->GetComponent<engine::Button>()->Press(); }
  std::string Card(int i) { return "Canvas/BallShop/Cards/Ball" + std::to_string(i); }
  float CardX(int i) { return game->FindByPath(Card(i))->node().local_position().x; }
  // A press, a move in frames of 1/60 s and a release, in screen pixels, above the cards.
  void Drag(float from_x, float to_x) {
    const float y = kHeight * 0.75f;
    // The press gets a frame of its own before the pointer moves. With ten moves and the release,
    // a drag takes 12 frames, or 0.2 s.
    game->input().PointerDown({from_x, y});
    game.Frames(1);
    for (int step = 1; step <= 10; ++step) {
      game->input().PointerMove({from_x + (to_x - from_x) * static_cast<float>(step) / 10, y});
      game.Frames(1);
    }
    game->input().PointerUp({to_x, y});
    game.Frames(1);
  }
  // Counts every analytics event whatever its name, so an expected 0 also rules out events other
  // than purchases.
  int BoughtEvents() { return CountCalls(game.world(), "analytics", "log_event"); }
};

TEST_F(ShopTest, CardsSitInTheirSlotsAndTheCentredOneIsLargest) {
  OpenShop();
  // Slots are three quarters of a screen apart: 540, 1350 and 2160 for the first three cards.
  for (int i = 0; i < 3; ++i)
    EXPECT_FLOAT_EQ(CardX(i), kWidth / 2 + 0.75f * kWidth * static_cast<float>(i));
  const engine::Object* centre = game->FindByPath(Card(0));
  const engine::Object* next = game->FindByPath(Card(1));
  EXPECT_FLOAT_EQ(centre->node().local_scale().x, 1);
  EXPECT_FLOAT_EQ(next->node().local_scale().x, 0.7f);
  // The card's rectangle is where its slot is.
  const engine::Rect rect = centre->GetComponent<engine::RectTransform>()->ScreenRect();
  EXPECT_NEAR(rect.Centre().x, kWidth / 2, 0.5f);
  EXPECT_NEAR(rect.Centre().y, kHeight / 2, 0.5f);
  // Ball 0 counts as owned without a purchase; no test step stored this.
  EXPECT_EQ(prefs().GetInt("BuyBall0"), 1);
}

struct ReleaseCase {
  float scale_scroll;
  float dragged;  // screen widths, negative to the left
  int ball;
};
// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter in its
// output.
void PrintTo(const ReleaseCase& c, std::ostream* os) {
  *os << "drag " << c.dragged << " x " << c.scale_scroll;
}

class ShopRelease : public ShopTest, public ::testing::WithParamInterface<ReleaseCase> {};

// The expected ball is the leftward drag in screen widths times the scale, rounded with halves to
// even and kept within 0 to 7. So 0.5 x 1 gives 0, 0.5 x 3 = 1.5 gives 2, 0.5 x 5 = 2.5 gives 2
// again, and 0.8 x 20 = 16 ends at 7.
TEST_P(ShopRelease, ARowGlidesToTheNearestWholeStepWithHalvesToEven) {
  const ReleaseCase c = GetParam();
  OpenShop();
  shop().scaleScroll = c.scale_scroll;
  // Starting near the opposite edge keeps the pointer on the screen: the longest drag, 0.8 of a
  // width, runs from 0.9 to 0.1 or the other way.
  const float from = c.dragged < 0 ? kWidth * 0.9f : kWidth * 0.1f;
  Drag(from, from + c.dragged * kWidth);
  // The target is settled in the release frame; the second that follows is for the cards to reach
  // it.
  EXPECT_EQ(shop().ball, c.ball);
  game.Seconds(1);
  EXPECT_NEAR(CardX(c.ball), kWidth / 2, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Offsets, ShopRelease,
                         ::testing::Values(ReleaseCase{1, -0.4f, 0}, ReleaseCase{1, -0.6f, 1},
                                           ReleaseCase{1, -0.5f, 0}, ReleaseCase{3, -0.5f, 2},
                                           ReleaseCase{5, -0.5f, 2}, ReleaseCase{1, 0.8f, 0},
                                           ReleaseCase{20, -0.8f, 7}));

TEST_F(ShopTest, DraggingStopsAtBothEndsOfTheRow) {
  OpenShop();
  const float y = kHeight * 0.75f;
  // The pointer stays down through both moves, so the limits are tested on the row while it is
  // being dragged, before any rounding on release.
  game->input().PointerDown({100, y});
  game.Frames(1);
  game->input().PointerMove({900, y});
  game.Frames(1);
  EXPECT_FLOAT_EQ(CardX(0), kWidth / 2) << "nothing before ball 0";
  shop().scaleScroll = 20;
  // This is 1000 pixels left of the press, about 0.93 of a width; times 20 that is over 18 steps,
  // far beyond the last ball.
  game->input().PointerMove({-900, y});
  game.Frames(1);
  EXPECT_FLOAT_EQ(CardX(7), kWidth / 2) << "nothing after ball 7";
  game->input().PointerUp({-900, y});
  game.Frames(1);
  EXPECT_EQ(shop().ball, 7);
}

TEST_F(ShopTest, ArrowsStepOneBallInAGlideOfThreeEighthsOfASecond) {
  OpenShop();
  EXPECT_FALSE(Active("Canvas/BallShop/Left"));
  EXPECT_TRUE(Active("Canvas/BallShop/Right"));
  Press("Canvas/BallShop/Right");
  EXPECT_EQ(shop().ball, 1);
  Press("Canvas/BallShop/Right");
  EXPECT_EQ(shop().ball, 1) << "a press during the glide only clicks";
  // The glide lasts 0.375 s, so the card is still on its way at 0.35 s and in its slot at 0.40 s.
  game.Seconds(0.35);
  EXPECT_GT(CardX(1), kWidth / 2);
  game.Seconds(0.05);
  EXPECT_FLOAT_EQ(CardX(1), kWidth / 2);
  EXPECT_TRUE(Active("Canvas/BallShop/Left"));
  // Six steps lead from ball 1 to ball 7; the two spare presses must not go past the end.
  for (int i = 0; i < 8; ++i) {
    Press("Canvas/BallShop/Right");
    game.Seconds(0.5);
  }
  EXPECT_EQ(shop().ball, 7);
  EXPECT_FALSE(Active("Canvas/BallShop/Right"));
  Press("Canvas/BallShop/Left");
  game.Seconds(0.5);
  EXPECT_EQ(shop().ball, 6);
}

TEST_F(ShopTest, WithReducedMotionTheRowStepsWithoutAGlide) {
  prefs().SetInt("ReduceMotion", 1);
  OpenShop();
  EXPECT_FLOAT_EQ(CardX(0), kWidth / 2);
  Press("Canvas/BallShop/Right");
  game.Frames(1);
  EXPECT_FLOAT_EQ(CardX(1), kWidth / 2);
  EXPECT_FLOAT_EQ(game->FindByPath(Card(1))->node().local_scale().x, 1);
  Drag(kWidth * 0.2f, kWidth * 0.8f);
  EXPECT_EQ(shop().ball, 0);
  EXPECT_FLOAT_EQ(CardX(0), kWidth / 2) << "released, the row is in its slot in the same frame";
  // Switched off, the glide is back.
  prefs().SetInt("ReduceMotion", 0);
  Press("Canvas/BallShop/Right");
  game.Frames(1);
  // One frame after the press the card is still right of the centre, which shows that the
  // preference is read again while the shop is open.
  EXPECT_GT(CardX(1), kWidth / 2);
}

TEST_F(ShopTest, BuyingTakesThePriceOnceAndLeavesTheBallToBeSelected) {
  prefs().SetInt("Money", 600);
  OpenShop();
  EXPECT_TRUE(Active((Card(2) + "/Buy").c_str()));
  // Ball 2 costs 500, so 600 leaves 100. The single event checked below shows that the second call
  // did not count as another purchase.
  shop().BuyBall(2);
  shop().BuyBall(2);  // a second tap before the card changed
  EXPECT_EQ(prefs().GetInt("Money"), 100);
  EXPECT_EQ(prefs().GetInt("BuyBall2"), 1);
  EXPECT_EQ(CallsOf(game.world(), "analytics", "log_event"),
            (std::vector<engine::ValueList>{{"buy_ball", "ball", std::int64_t{2}}}));
  game.Frames(1);
  EXPECT_FALSE(Active((Card(2) + "/Buy").c_str()));
  EXPECT_TRUE(Active((Card(2) + "/Select").c_str()));
  EXPECT_EQ(prefs().GetInt("TypeBall"), 0) << "buying does not select";
  // The counter needs about a second to run down to the stored balance.
  game.Seconds(1.1);
  EXPECT_EQ(menu().diamonds->text, "100");

  // The press goes straight to the button, so the refusal cannot come from the card being out of
  // the pointer's reach.
  Press((Card(2) + "/Select").c_str());
  EXPECT_EQ(prefs().GetInt("TypeBall"), 0) << "a card out of view takes no presses";
  // The presses are spaced by half a second because one made during a glide would not turn the
  // row.
  Press("Canvas/BallShop/Right");
  game.Seconds(0.5);
  Press("Canvas/BallShop/Right");
  game.Seconds(0.5);
  Press((Card(2) + "/Select").c_str());
  EXPECT_EQ(prefs().GetInt("TypeBall"), 2);
  EXPECT_TRUE(Active((Card(2) + "/InUse").c_str()));
  EXPECT_FALSE(Active((Card(0) + "/InUse").c_str()));
  EXPECT_TRUE(Active((Card(0) + "/Select").c_str()));
}

TEST_F(ShopTest, APurchaseTheCounterCannotCoverOpensThePanelAndStoresNothing) {
  prefs().SetInt("Money", 0);
  OpenShop();
  // Stored after opening at 0, so the counter has to climb. It takes a second to cover the 200,
  // and 44 frames of 1/60 s bring it to about 147.
  prefs().SetInt("Money", 200);
  menu().SetMoney();
  game.Frames(44);  // the counter shows about 147 on its way to 200
  ASSERT_LT(menu().money, 150);
  // Ball 1 costs 150: the stored 200 would cover it, but the counter does not yet.
  shop().BuyBall(1);
  EXPECT_TRUE(Active("Canvas/Nodiamonds"));
  EXPECT_EQ(prefs().GetInt("Money"), 200);
  EXPECT_EQ(prefs().GetInt("BuyBall1"), 0);
  EXPECT_EQ(BoughtEvents(), 0);
  // While the panel is up the row ignores the pointer.
  Drag(900, 100);
  EXPECT_EQ(shop().ball, 0);
  Press("Canvas/Nodiamonds/Panel/Ok");
  EXPECT_FALSE(Active("Canvas/Nodiamonds"));
}

TEST_F(ShopTest, ASecondPurchaseWhileTheCounterRunsDownIsRefusedWhenTheBalanceIsShort) {
  prefs().SetInt("Money", 600);
  OpenShop();
  shop().BuyBall(2);  // 500: the stored balance is 100, the counter still shows about 600
  game.Frames(2);
  // With the counter still above 500, the refusal of the 150 ball can only be due to the stored
  // balance.
  ASSERT_GT(menu().money, 500);
  shop().BuyBall(2 + 1);  // 1000 > 100 stored
  shop().BuyBall(1);      // 150 > 100 stored, though the counter shows more
  EXPECT_EQ(prefs().GetInt("Money"), 100);
  EXPECT_EQ(prefs().GetInt("BuyBall1"), 0);
  EXPECT_TRUE(Active("Canvas/Nodiamonds"));
  EXPECT_EQ(BoughtEvents(), 1);
}

TEST_F(ShopTest, ABallTheBonusGaveIsNotSoldAgain) {
  prefs().SetInt("Money", 20000);
  OpenShop();
  // Written behind the open shop's back, so the purchase has to look at the stored value and not
  // at what the card showed. The large balance rules out a refusal over price.
  prefs().SetInt("BuyBall4", 1);  // the sixth bonus day, with the shop loaded before it
  shop().BuyBall(4);
  EXPECT_EQ(prefs().GetInt("Money"), 20000);
  EXPECT_EQ(BoughtEvents(), 0);
  game.Frames(1);
  EXPECT_TRUE(Active((Card(4) + "/Select").c_str()));
}

TEST_F(ShopTest, TheCentredCardFollowsANewScreenSize) {
  OpenShop();
  Press("Canvas/BallShop/Right");
  game.Seconds(0.5);
  game->screen().SetSize(540, 960);
  game.Frames(1);
  // Half of the new width is 270, and the neighbour's slot is at 270 + 405 = 675, so positions are
  // worked out again from the current screen.
  EXPECT_FLOAT_EQ(CardX(1), 270);
  EXPECT_FLOAT_EQ(CardX(2), 270 + 0.75f * 540);
  const engine::Rect rect =
      game->FindByPath(Card(1))->GetComponent<engine::RectTransform>()->ScreenRect();
  EXPECT_NEAR(rect.Centre().x, 270, 0.5f);
  EXPECT_NEAR(rect.Centre().y, 480, 0.5f);
}

TEST_F(ShopTest, KeysTurnTheRowAndTheFocusStaysOnTheCardInView) {
  prefs().SetInt("Money", 200);
  OpenShop();
  // The frame after each key lets the game handle it before the next one arrives.
  const auto key = [this](engine::NavigationKey k) {
    game->input().NavigationPress(k);
    game.Frames(1);
  };
  key(engine::NavigationKey::kRight);  // the first key shows the focus
  EXPECT_EQ(shop().ball, 0);
  key(engine::NavigationKey::kRight);
  EXPECT_EQ(shop().ball, 1);
  game.Seconds(0.5);
  EXPECT_FLOAT_EQ(CardX(1), kWidth / 2);
  // Ball 0 is in use, so the first key found its card with nothing to press: the focus is on the
  // right arrow, which it keeps.
  EXPECT_EQ(game->ui_events().FocusRing(), game->FindByPath("Canvas/BallShop/Right"));
  // Tab goes round the card in view, the arrows and the back control, never a card out of view.
  for (int i = 0; i < 6; ++i) {
    key(engine::NavigationKey::kNext);
    const engine::Object* focus = game->ui_events().FocusRing();
    ASSERT_NE(focus, nullptr);
    const std::string path = engine::World::PathOf(*focus);
    EXPECT_TRUE(path.find("/Cards/") == std::string::npos ||
                path.find("/Ball1/") != std::string::npos)
        << path;
  }
  key(engine::NavigationKey::kLeft);
  game.Seconds(0.5);
  EXPECT_EQ(shop().ball, 0);
  key(engine::NavigationKey::kLeft);  // nothing before ball 0
  EXPECT_EQ(shop().ball, 0);
  key(engine::NavigationKey::kRight);
  game.Seconds(0.5);
  // Enter works the centred card: ball 1 is bought.
  for (int i = 0; i < 8 && game->ui_events().FocusRing() != game->FindByPath(Card(1) + "/Buy"); ++i)
    key(engine::NavigationKey::kNext);
  key(engine::NavigationKey::kSubmit);
  EXPECT_EQ(prefs().GetInt("BuyBall1"), 1);
  // Ball 1's price of 150 leaves 50 of the 200.
  EXPECT_EQ(prefs().GetInt("Money"), 50);
}

TEST_F(ShopTest, TheWheelTurnsTheRowOneBallANotch) {
  OpenShop();
  game->input().Scroll({0, -1});
  game.Frames(1);
  EXPECT_EQ(shop().ball, 1) << "down brings the next ball";
  game->input().Scroll({0, -1});
  game.Frames(1);
  EXPECT_EQ(shop().ball, 1) << "not during the glide";
  game.Seconds(0.5);
  game->input().Scroll({0, 3});
  game.Frames(1);
  EXPECT_EQ(shop().ball, 0);
  game.Seconds(0.5);
  game->input().Scroll({0, 1});
  game.Frames(1);
  EXPECT_EQ(shop().ball, 0) << "nothing before ball 0";
  game->input().Scroll({1, 0});
  game.Frames(1);
  EXPECT_EQ(shop().ball, 1) << "a sideways turn to the right too";
}

TEST_F(ShopTest, SelectingABallThatDoesNotExistIsRefused) {
  OpenShop();
  // Valid balls are 0 to 7, so 8 and -1 are the nearest numbers outside on either side.
  shop().SelBall(8);
  shop().BuyBall(-1);
  EXPECT_EQ(prefs().GetInt("TypeBall"), 0);
  EXPECT_TRUE(Logged("BallShopScroll: no ball 8"));
  EXPECT_TRUE(Logged("BallShopScroll: no ball -1"));
}

}  // namespace
}  // namespace starbore::testing
