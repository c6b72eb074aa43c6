// The notice a launch shows when the stored profile could not be used as it was saved.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/prefs/preference_format.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/label.h"
#include "scenes/starbore_game.h"

namespace starbore {
namespace {

// A profile on disk as a crash or a bad sector may leave it: each copy sound, damaged or absent.
class StoredProfile final : public engine::PreferenceFile {
 public:
  StoredProfile(std::string current, std::string last_good)
      : current_(std::move(current)), last_good_(std::move(last_good)) {}
  std::string_view Name() const override { return "preferences.txt"; }
  // A copy without text is reported as missing, not as damaged. Any other text reads successfully,
  // and whether it is sound is left to the store that parses it.
  ReadResult Read(Copy copy, std::size_t) const override {
    const std::string& text = copy == Copy::kCurrent ? current_ : last_good_;
    if (text.empty())
      return {ReadStatus::kMissing, {}, {}};
    return {ReadStatus::kOk, text, {}};
  }
  // Reports a name for the damaged copy but leaves both strings unchanged.
  SetAsideResult SetAside(Copy) override { return {"preferences.txt.damaged", {}}; }
  SaveResult Save(std::string_view text) override {
    // The old current text has to move into the last good copy before the new text replaces it; in
    // the other order both copies would end up the same.
    last_good_ = std::move(current_);
    current_ = std::string(text);
    return {};
  }

 private:
  std::string current_, last_good_;
};

// Uses the engine's own writer, so the text is in the format the store expects to read.
std::string Sound(const engine::PreferenceMap& entries) {
  std::string text;
  engine::SerialisePreferences(entries, text);
  return text;
}

struct Case {
  const char* name;
  std::string current, last_good;
  // A fragment to look for in the label, not the whole message.
  const char* notice;  // empty: none
};

class RestoredNoticeTest : public ::testing::TestWithParam<Case> {};

TEST_P(RestoredNoticeTest, SaysWhatBecameOfTheProgressAndGoes) {
  const Case& c = GetParam();
  std::vector<std::string> log;
  // The logging callback holds log by reference, so log is declared first and outlives the store.
  engine::PreferenceStore prefs(
      std::make_unique<StoredProfile>(c.current, c.last_good),
      [&log](std::string_view line) { log.emplace_back(line); },
      engine::PreferenceWriteMode::kSynchronous);
  engine::WorldSettings settings;
  settings.resources_root = STARBORE_RESOURCES_DIR;
  engine::World world(settings, prefs);
  InstallGame(world);
  ASSERT_TRUE(world.OpenScene("Loading"));
  for (int i = 0; i < 60; ++i)
    world.Step(1.0 / 60);
  engine::Object* notice = world.FindByPath("RestoredNotice/Box/Text");
  // These rows end here: with no notice there is nothing to follow through its fading.
  if (std::string(c.notice).empty()) {
    EXPECT_EQ(notice, nullptr) << "a profile loaded as saved needs no word";
    return;
  }
  ASSERT_NE(notice, nullptr);
  EXPECT_NE(notice->GetComponent<engine::Label>()->text.find(c.notice), std::string::npos)
      << notice->GetComponent<engine::Label>()->text;
  // It stays over the switch to the menu, then fades and is gone.
  for (int i = 0; i < 60 * 3; ++i)
    world.Step(1.0 / 60);
  // Four simulated seconds have passed since the scene opened, and the notice has outlived the
  // scene it began in.
  EXPECT_EQ(world.active_scene_name(), "Menu");
  EXPECT_NE(world.FindByPath("RestoredNotice/Box/Text"), nullptr);
  for (int i = 0; i < 60 * 4; ++i)
    world.Step(1.0 / 60);
  // Looked up afresh at eight seconds, because the pointer taken earlier may no longer refer to a
  // living object.
  EXPECT_EQ(world.FindByPath("RestoredNotice/Box/Text"), nullptr);
}

const engine::PreferenceMap kProgress = {{"Money", 120}, {"FirstStart", 1}};

// A first launch has no copies and stays silent, whereas two unreadable copies mean lost progress
// and are announced. One damaged copy is enough for a notice even though the progress itself is
// recovered.
INSTANTIATE_TEST_SUITE_P(
    Profiles, RestoredNoticeTest,
    ::testing::Values(Case{"as_saved", Sound(kProgress), Sound(kProgress), ""},
                      Case{"first_launch", "", "", ""},
                      Case{"from_last_good", "damaged", Sound(kProgress), "last good copy"},
                      Case{"both_damaged", "damaged", "damaged too", "starts afresh"}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
}  // namespace starbore
