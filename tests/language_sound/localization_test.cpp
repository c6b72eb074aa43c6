/*
 * Checks how translated text gets from a resource to the labels. Each resource line holds a name,
 * a Russian and an English field, each with a bracketed remark, and adding a Localization
 * component parses the lines into static lists. DataAcquisition looks entries up there by name and
 * language, and LocalizationForText puts them on labels, while Translation picks its text by table
 * and row number. The lists are shared by all worlds in the process, so a test must load its own
 * text before it looks up a name.
 */
#include "language_sound/localization.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "engine/prefs/volatile_preference_file.h"
#include "engine/ui/label.h"
#include "language_sound/translation.h"
#include "tests/support/game_world.h"

namespace starbore::testing {
namespace {

struct LocalizationTest : ::testing::Test {
  // Loads `text` as the resource, through a Localization object as a scene would.
  void Load(std::string text) {
    // The text has to be in place before the component is added. Tests look entries up right after
    // this call without running a frame, so the parsing must be done by then.
    game->resources().Replace(Localization::kResource, std::move(text));
    game->CreateObject("Localization").AddComponent<Localization>();
  }
  engine::Label& Labelled(const char* object_name, const char* entry, engine::Object* parent) {
    engine::Object& o = game->CreateObject(object_name, parent);
    auto& label = o.AddComponent<engine::Label>();
    // The placeholder tells a label that was never filled from one that was filled with an empty
    // text.
    label.text = "as designed";
    o.AddComponent<LocalizationForText>().Name = entry;
    return label;
  }
  std::string Text(const std::string& name, const char* language) {
    return Localization::DataAcquisition(name, language);
  }

  GameWorld game;
};

TEST_F(LocalizationTest, EntriesComeInTheAskedLanguageAndUnknownNamesFallBackToLineZero) {
  Load("Title(first)*Заголовок(ru)*Title(en)\nPlay(button)*Играть(ru)*Play(en)\n");
  struct Case {
    const char* name;
    const char* language;
    const char* text;
  };
  for (const Case& c : {Case{"Play", "RUS", "Играть"}, Case{"Play", "ENG", "Play"},
                        Case{"Missing", "RUS", "Заголовок"}, Case{"Missing", "ENG", "Title"},
                        // Any code but "RUS" reads English, also none at all.
                        Case{"Play", "", "Play"}, Case{"Play", "rus", "Play"},
                        // Names are matched exactly.
                        Case{"play", "RUS", "Заголовок"}}) {
    EXPECT_EQ(Text(c.name, c.language), c.text) << c.name << " " << c.language;
  }
  // Three lines, the last one empty and skipped but still counted.
  EXPECT_EQ(Localization::Name, (std::vector<std::string>{"Title", "Play", ""}));
  // Neither the empty last line nor a lookup that fell back counts as a fault worth logging.
  EXPECT_TRUE(game.log().empty());
}

TEST_F(LocalizationTest, OnlyTheFirstRemarkIsCutAndNothingIsTrimmed) {
  Load("Title(a)*Т(b)*T(c)\r\nPlay (button)*Играть (ru) (again)*Play(en)\r\n");
  // The space before the remark stays part of the name.
  EXPECT_EQ(Localization::Name[1], "Play ");
  EXPECT_EQ(Text("Play", "ENG"), "T\r");
  // Cutting "(ru)" leaves the spaces on both sides of it, hence two in a row before "(again)".
  EXPECT_EQ(Text("Play ", "RUS"), "Играть  (again)");
  // Lines end at line feeds only: the carriage return stays on the last field.
  EXPECT_EQ(Text("Play ", "ENG"), "Play\r");
}

TEST_F(LocalizationTest, AMalformedLineLogsOnceAndShowsEmptyWhileTheOthersLoad) {
  struct Case {
    const char* line;
    const char* fault;
  };
  // The last three cases share one fault text: a field with no brackets, one that closes before it
  // opens, and one that never closes.
  for (const Case& c : {Case{"Play(b)*Играть(ru)", "has 2 of its 3 fields"},
                        Case{"Play(b)", "has 1 of its 3 fields"},
                        Case{"Play(b)*Играть*Play(en)", "without a \"(\""},
                        Case{"Play(b)*Играть)(ru*Play(en)", "without a \"(\""},
                        Case{"Play(b)*Играть(ru*Play(en)", "without a \"(\""}}) {
    // A new world for each case starts with an empty log, so the single entry expected below
    // belongs to this case.
    GameWorld fresh;
    fresh->resources().Replace(Localization::kResource, std::string("Title(a)*Т(b)*T(c)\n") +
                                                            c.line + "\nQuit(b)*Выход(r)*Quit(e)");
    fresh->CreateObject("Localization").AddComponent<Localization>();
    ASSERT_EQ(fresh.log().size(), 1u) << c.line;
    EXPECT_NE(fresh.log()[0].find("line 1"), std::string::npos) << fresh.log()[0];
    EXPECT_NE(fresh.log()[0].find(c.fault), std::string::npos) << fresh.log()[0];
    // The broken entry is still found by its name and shows nothing, not the fallback.
    EXPECT_EQ(Localization::DataAcquisition("Play", "RUS"), "") << c.line;
    EXPECT_EQ(Localization::DataAcquisition("Play", "ENG"), "") << c.line;
    EXPECT_EQ(Localization::DataAcquisition("Quit", "RUS"), "Выход") << c.line;
    EXPECT_EQ(Localization::DataAcquisition("Title", "ENG"), "T") << c.line;
  }
}

TEST(Localization, WithoutTheResourceLabelsAreEmptyAndOneLineSaysWhy) {
  // Declared before the store and the world because both write to it by reference and it has to
  // outlive them. As they share it, the size check below covers the messages of both.
  std::vector<std::string> log;
  engine::PreferenceStore prefs(
      std::make_unique<engine::VolatilePreferenceFile>(),
      [&log](std::string_view line) { log.emplace_back(line); },
      engine::PreferenceWriteMode::kSynchronous);
  engine::WorldSettings settings;
  settings.resources_root = "/nonexistent";
  engine::World world(settings, prefs);
  InstallGame(world);
  // The listener must be attached before the component is added, since the missing resource is
  // reported at that point.
  world.log().AddListener([&log](std::string_view line) { log.emplace_back(line); });
  world.CreateObject("Localization").AddComponent<Localization>();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("no resource"), std::string::npos) << log[0];
  EXPECT_EQ(Localization::DataAcquisition("Play", "ENG"), "");
}

TEST_F(LocalizationTest, LabelsFillWhenTheyStartAndAgainBelowTheParentOnALanguageChange) {
  Load("Title(a)*Заголовок(r)*Title(e)\nPlay(b)*Играть(r)*Play(e)\n");
  game.prefs().SetString("Language", "RUS");
  engine::Object& panel = game->CreateObject("Panel");
  engine::Label& named = Labelled("Button", "Play", &panel);
  // An empty name takes the object's own name and keeps it.
  engine::Label& by_object = Labelled("Play", "", &panel);
  engine::Label& hidden = Labelled("Hidden", "Play", &panel);
  // Switched off before the first frame, so its components do not start in that frame.
  hidden.object().SetActive(false);
  engine::Label& elsewhere = Labelled("Elsewhere", "Play", nullptr);
  engine::Object& row = game->CreateObject("Row", &panel);
  auto& row_label = row.AddComponent<engine::Label>();
  auto& translation = row.AddComponent<Translation>();
  translation.str = 13;
  // Components start in this frame and read the language stored by then, so the preference has to
  // be set earlier.
  game.Frames(1);
  EXPECT_EQ(named.text, "Играть");
  EXPECT_EQ(by_object.text, "Играть");
  EXPECT_EQ(by_object.object().GetComponent<LocalizationForText>()->Name, "Play");
  EXPECT_EQ(hidden.text, "as designed") << "an inactive label has not started";
  EXPECT_EQ(row_label.text, "Оценить!");

  game.prefs().SetString("Language", "ENG");
  // The call takes only the parent, so the new language must already be in the preferences. The
  // labels are checked without another frame: they have to change within the call.
  Localization::ChangeLanguage(&panel);
  EXPECT_EQ(named.text, "Play");
  EXPECT_EQ(by_object.text, "Play");
  EXPECT_EQ(hidden.text, "Play") << "inactive labels below the parent are filled too";
  EXPECT_EQ(elsewhere.text, "Играть") << "outside the parent";
  EXPECT_EQ(row_label.text, "Оценить!") << "row-keyed labels fill only when they start";
}

TEST_F(LocalizationTest, TranslationShowsItsRowAndSuffixOrLeavesTheLabelForAnUnknownTable) {
  game.prefs().SetString("Language", "ENG");
  struct Case {
    int type_text, str;
    const char* suffix;
    const char* text;
  };
  // `typeText` picks the table, `str` the row, and `doptext` is appended as it stands: table 2,
  // row 3 and "+1" give "Acceleration+1". For table 3 or -1 the suffix is dropped too, and the
  // label keeps its placeholder.
  for (const Case& c : {Case{0, 2, "5%", "Acceleration after a collision in «MAIN» mode: 5%"},
                        Case{1, 7, "", "YOU ARE THE MADNESS!"}, Case{2, 3, "+1", "Acceleration+1"},
                        Case{3, 0, "x", "as designed"}, Case{-1, 0, "x", "as designed"}}) {
    engine::Object& o = game->CreateObject("Row");
    auto& label = o.AddComponent<engine::Label>();
    label.text = "as designed";
    auto& translation = o.AddComponent<Translation>();
    translation.typeText = c.type_text;
    translation.str = c.str;
    translation.doptext = c.suffix;
    game.Frames(1);
    EXPECT_EQ(label.text, c.text) << c.type_text << " " << c.str;
  }
}

TEST_F(LocalizationTest, TheShippedResourceIsWellFormedWithBothLanguagesOnEveryEntry) {
  game->CreateObject("Localization").AddComponent<Localization>();
  // The message is evaluated only when the check fails, which means the log has a line, so front()
  // is never called on an empty log.
  EXPECT_TRUE(game.log().empty()) << game.log().front();
  ASSERT_GT(Localization::Name.size(), 2u);
  EXPECT_EQ(Localization::Name[0], "Title");
  for (std::size_t i = 0; i < Localization::Name.size(); ++i) {
    // Passes over lines too short to hold an entry, such as the empty one that a final line feed
    // leaves.
    if (Localization::LocalizationText[i].size() < 2)
      continue;
    EXPECT_FALSE(Localization::RUS[i].empty()) << Localization::Name[i];
    EXPECT_FALSE(Localization::ENG[i].empty()) << Localization::Name[i];
    // Lines are split at line feeds only, so a resource saved with CRLF endings would leave a
    // carriage return on the English field, the last of its line.
    EXPECT_EQ(Localization::ENG[i].find('\r'), std::string::npos) << Localization::Name[i];
    for (std::size_t j = 0; j < i; ++j)
      EXPECT_NE(Localization::Name[i], Localization::Name[j]) << "a name given twice";
  }
}

}  // namespace
}  // namespace starbore::testing
