/*
 * Checks the game's text tables for Russian and English. Langs takes the preferences as an
 * argument and looks up the stored "Language" at each call, so the tests switch language by
 * writing that key and need a plain test world without the game installed. Row numbers are part of
 * the contract: callers ask for texts by index, so inserting a row shifts those after it.
 */
#include "language_sound/langs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/prefs/preference_store.h"
#include "tests/engine/test_world.h"

namespace starbore::testing {
namespace {

struct LangsTest : ::testing::Test {
  engine::PreferenceStore& prefs() { return world.prefs(); }
  engine::testing::TestWorld world;
};

// Both languages run in the same world, so a table remembered from the first pass would fail the
// second.
TEST_F(LangsTest, TheStoredLanguagePicksTheTableAtEveryCall) {
  struct Case {
    const char* language;
    const char* title;
    const char* best_message;
    const char* caption;
  };
  for (const Case& row :
       {Case{"RUS", "Kolvaro ждёт тебя!", "ТЫ И ЕСТЬ БЕЗУМИЕ!", "Ускорение"},
        Case{"ENG", "Kolvaro is waiting for you!", "YOU ARE THE MADNESS!", "Acceleration"}}) {
    prefs().SetString("Language", row.language);
    EXPECT_EQ(Langs::Lang(prefs(), 11), row.title);
    EXPECT_EQ(Langs::LangMessage(prefs(), 7), row.best_message);
    // The same caption is expected for all eight indexes, 0 to 7.
    for (int i = 0; i < 8; ++i)
      EXPECT_EQ(Langs::LangInfoBall(prefs(), i), row.caption) << i;
  }
}

// Codes are matched exactly, including case. An unknown one gives empty text instead of falling
// back to English.
TEST_F(LangsTest, AnyOtherLanguageCodeGivesEmptyTexts) {
  for (const char* language : {"rus", "Eng", "DEU", ""}) {
    prefs().SetString("Language", language);
    EXPECT_EQ(Langs::Lang(prefs(), 0), "") << language;
    EXPECT_EQ(Langs::LangMessage(prefs(), 0), "") << language;
    EXPECT_EQ(Langs::LangInfoBall(prefs(), 0), "") << language;
  }
}

TEST_F(LangsTest, RowsTheCodeDependsOnKeepTheirExactForm) {
  for (const char* language : {"RUS", "ENG"}) {
    prefs().SetString("Language", language);
    const std::string& prompt = Langs::Lang(prefs(), 12);
    // Counting bytes works for Russian too, since in UTF-8 a newline byte never occurs inside a
    // longer character. A translation must keep the single break and the space before it.
    EXPECT_EQ(std::count(prompt.begin(), prompt.end(), '\n'), 1) << language;
    EXPECT_NE(prompt.find(" \n"), std::string::npos) << language;
    EXPECT_TRUE(Langs::Lang(prefs(), 2).ends_with(": ")) << language;
  }
  prefs().SetString("Language", "ENG");
  EXPECT_EQ(Langs::Lang(prefs(), 17), "Hurry up to the checkpoint before the time runs out.");
  EXPECT_EQ(Langs::LangMessage(prefs(), 0), "Not bad! For a beginner!");
  prefs().SetString("Language", "RUS");
  EXPECT_EQ(Langs::Lang(prefs(), 2), "Ускорение после столкновения в режиме «MAIN»: ");
}

}  // namespace
}  // namespace starbore::testing
