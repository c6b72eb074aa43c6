/*
 * Checks when the rating prompt appears and how each way of closing it moves the next offer. Two
 * preferences carry the state between menu openings: Rate, the stage reached, and GamesToRate, a
 * count that must climb to 5 before the prompt is due. Putting the offer off raises the stage and
 * sets the count below zero; rating or refusing goes straight to stage 3, where the offers end.
 * The prompt is decided when the menu opens, so tests change the count and then call OpenMenu
 * again.
 */
#include "profile/rate_game.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/ui/button.h"
#include "tests/profile/menu_fixture.h"

namespace starbore::testing {
namespace {

struct RateTest : MenuTest {
  bool Prompted() { return Active("Canvas/RateGame"); }
  // Goes through the real button, so the wiring in the scene is tested together with the handler.
  void Press(const char* control) {
    game->FindByPath(("Canvas/RateGame/Panel/" + std::string(control)).c_str())
        ->GetComponent<engine::Button>()
        ->Press();
  }
  // Must find the component while the prompt is hidden too, as RateClose calls it at stage 3,
  // where no offer opens.
  RateGame& rate() { return *game->FindComponent<RateGame>(true); }
  // Finished runs as the run's end counts them.
  void Runs(int count) { prefs().SetInt("GamesToRate", prefs().GetInt("GamesToRate") + count); }
};

struct OfferCase {
  int rate, games;
  bool shown;
};
void PrintTo(const OfferCase& c, std::ostream* os) {
  *os << "Rate " << c.rate << ", GamesToRate " << c.games;
}

class RateOffer : public RateTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(RateOffer, ThePromptIsDueFromFiveRunsUntilTheThirdStage) {
  prefs().SetInt("Rate", GetParam().rate);
  prefs().SetInt("GamesToRate", GetParam().games);
  OpenMenu();
  EXPECT_EQ(Prompted(), GetParam().shown);
}

// The pairs with 4 and 5 games fix the threshold at stages 0 and 2; at stage 3 even 500 games
// bring no prompt.
INSTANTIATE_TEST_SUITE_P(Stages, RateOffer,
                         ::testing::Values(OfferCase{0, 4, false}, OfferCase{0, 5, true},
                                           OfferCase{2, 5, true}, OfferCase{2, 4, false},
                                           OfferCase{3, 5, false}, OfferCase{3, 500, false}));

TEST_F(RateTest, ClosesPutTheOfferOffLongerEachTimeAndTheThirdEndsIt) {
  Runs(5);
  OpenMenu();
  ASSERT_TRUE(Prompted());
  Press("Later");
  EXPECT_FALSE(Prompted());
  EXPECT_EQ(prefs().GetInt("Rate"), 1);
  EXPECT_EQ(prefs().GetInt("GamesToRate"), -10);

  // The count goes from -10 to 4, one short of the threshold, and the single run after it makes 5.
  // Likewise -25 + 30 = 5 for the third offer, but at stage 3 the 945 left after 1000 more runs
  // has no effect.
  Runs(14);
  OpenMenu();
  EXPECT_FALSE(Prompted());
  Runs(1);
  OpenMenu();
  ASSERT_TRUE(Prompted()) << "15 more runs";
  Press("Later");
  EXPECT_EQ(prefs().GetInt("GamesToRate"), -25);
  Runs(30);
  OpenMenu();
  ASSERT_TRUE(Prompted()) << "30 more runs";
  Press("Later");
  EXPECT_EQ(prefs().GetInt("Rate"), 3);
  EXPECT_EQ(prefs().GetInt("GamesToRate"), -55);
  Runs(1000);
  OpenMenu();
  EXPECT_FALSE(Prompted());
  EXPECT_TRUE(links.empty());
}

struct CloseCase {
  int stage;
  int rate_after, games_after;
};
void PrintTo(const CloseCase& c, std::ostream* os) {
  *os << "stage " << c.stage;
}

class RateClose : public RateTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(RateClose, AStagePastTheTableOrBeforeItNeverIndexesOutsideIt) {
  const CloseCase c = GetParam();
  prefs().SetInt("Rate", c.stage);
  // The starting 7 shows whether the count was touched: a stage in the table replaces it outright,
  // so stage 0 gives -10 and not -3.
  prefs().SetInt("GamesToRate", 7);
  OpenMenu();
  rate().CloseRate();
  EXPECT_EQ(prefs().GetInt("Rate"), c.rate_after);
  EXPECT_EQ(prefs().GetInt("GamesToRate"), c.games_after);
}

// Stage -4 is handled like stage 0 and ends at 1, while stages 3 and 9 lie past the table and keep
// both values.
INSTANTIATE_TEST_SUITE_P(Stages, RateClose,
                         ::testing::Values(CloseCase{0, 1, -10}, CloseCase{1, 2, -25},
                                           CloseCase{2, 3, -55}, CloseCase{3, 3, 7},
                                           CloseCase{9, 9, 7}, CloseCase{-4, 1, -10}));

TEST_F(RateTest, RatingOpensTheStorePageAndEndsTheOffers) {
  Runs(5);
  OpenMenu();
  ASSERT_TRUE(Prompted());
  Press("Rate");
  EXPECT_FALSE(Prompted());
  EXPECT_EQ(prefs().GetInt("Rate"), 3);
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0], rate().StorePage);
  // Searching backward from position 0 can match only at the start, so a result of 0 means the
  // address begins with this prefix.
  EXPECT_EQ(links[0].rfind("https://", 0), 0u) << "a store address from the scene data";
  OpenMenu();
  EXPECT_FALSE(Prompted());
}

TEST_F(RateTest, RefusingEndsTheOffersWithoutALink) {
  Runs(5);
  OpenMenu();
  Press("Never");
  // Refusing ends at the same stage as rating, so only the empty list of links tells the two
  // apart.
  EXPECT_EQ(prefs().GetInt("Rate"), 3);
  EXPECT_TRUE(links.empty());
  OpenMenu();
  EXPECT_FALSE(Prompted());
}

}  // namespace
}  // namespace starbore::testing
