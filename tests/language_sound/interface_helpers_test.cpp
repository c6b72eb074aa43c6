/*
 * Runs buttons, portrait scaling, vibration and link opening inside a simulated GameWorld and
 * checks what reaches the engine: animator flags, audio clips, buzz lengths, opened links and log
 * lines. The button tests share a fixture, while the others build a world of their own for each
 * test or case. Game time moves on where a test calls Seconds or Frames, so a check made without
 * either covers what the call did at once. The sound pool and the vibrator wrapper keep static
 * state, which has to be set up anew before it is used.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/synth.h"
#include "engine/clients/vibrator.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "language_sound/open_url.h"
#include "language_sound/press_button.h"
#include "language_sound/set_wight.h"
#include "language_sound/sound_manager.h"
#include "language_sound/vibrator_wrapper.h"
#include "tests/support/game_world.h"

namespace starbore::testing {
namespace {

struct PressButtonTest : ::testing::Test {
  PressButtonTest() {
    engine::Object& object = game->CreateObject("Button");
    anim = &object.AddComponent<engine::Animator>();
    button = &object.AddComponent<PressButton>();
    button->anim = anim;
    button->clickSound = click;
    button->events.AddListener([this](const engine::Value&) { ++actions; });
    // One effect channel for the click, as the sound manager publishes its pool.
    effect = &game->CreateObject("Effect").AddComponent<engine::AudioChannel>();
    SoundManager::StaticAudioSources = {effect};
    game.prefs().SetFloat("VolumeSounds", 1);
  }

  // Declared first, so it is built before the other members and destroyed after them. The
  // component pointers below are borrowed from this world and must not be used beyond it.
  GameWorld game;
  SoundManager::Clip click = engine::MakeClick("Click");
  engine::Animator* anim = nullptr;
  PressButton* button = nullptr;
  engine::AudioChannel* effect = nullptr;
  int actions = 0;
};

TEST_F(PressButtonTest, PointerOverTheButtonDrivesTheHighlightAndHoldingItThePress) {
  button->OnPointerEnter({});
  EXPECT_TRUE(anim->GetBool("Selection"));
  button->OnPointerExit({});
  EXPECT_FALSE(anim->GetBool("Selection"));
  button->OnPointerEnter({});
  button->OnPointerDown({});
  EXPECT_TRUE(anim->GetBool("Pressed"));
  button->OnPointerUp({});
  EXPECT_FALSE(anim->GetBool("Pressed"));
  // No exit was sent since the last enter, so it is the click itself that has to clear the
  // highlight.
  button->OnPointerClick({});
  EXPECT_FALSE(anim->GetBool("Selection"));
}

TEST_F(PressButtonTest, AtNormalSpeedTheActionsRunAFifthOfASecondAfterTheClick) {
  button->OnPointerClick({});
  EXPECT_EQ(effect->clip(), click);
  EXPECT_TRUE(effect->IsPlaying());
  EXPECT_EQ(actions, 0);
  // 0.15 s falls short of the 0.2 s delay and the next 0.1 s makes 0.25, which is past it. The
  // margin on both sides keeps the check independent of how frames divide the time.
  game.Seconds(0.15);
  EXPECT_EQ(actions, 0);
  game.Seconds(0.1);
  EXPECT_EQ(actions, 1);
  // Two clicks within the delay run the actions twice.
  button->OnPointerClick({});
  // The clicks at 0 and 0.1 s fall due at about 0.2 and 0.3 s, and the wait ends at 0.35, so the
  // count goes from 1 to 3. If the second click restarted the delay, it would stop at 2.
  game.Seconds(0.1);
  button->OnPointerClick({});
  game.Seconds(0.25);
  EXPECT_EQ(actions, 3);
}

TEST_F(PressButtonTest, AtAnyOtherTimeScaleTheActionsRunAtOnce) {
  for (float scale : {0.0f, 0.5f}) {
    // No time passes between the click and the check, so the actions have to run inside
    // OnPointerClick. At scale 0 a delay counted in scaled time would never end.
    game->time().SetTimeScale(scale);
    const int before = actions;
    button->OnPointerClick({});
    EXPECT_EQ(actions, before + 1) << scale;
  }
}

TEST(SetWight, ScalesWithThePortraitAspectRatio) {
  struct Case {
    int width, height;
    float scale;
  };
  // The expected scale falls in a straight line with height over width, from 1 at 1.778 to 0.8 at
  // 2.5. For 1080x2160 the ratio is 2, which is 0.222 / 0.722 = 0.308 of the way, so the scale is
  // 1 - 0.2 * 0.308 = 0.9385.
  for (const Case c : {Case{1080, 1920, 1.0f}, Case{1080, 2700, 0.8f}, Case{1080, 2160, 0.9385f},
                       Case{1080, 2400, 0.8769f},
                       // Squatter screens already fit the design by its height: never grown.
                       Case{1440, 1920, 1.0f}, Case{1920, 1080, 1.0f}}) {
    GameWorld game;
    game->screen().SetSize(c.width, c.height);
    auto& element = game->CreateObject("Element").AddComponent<SetWight>();
    game.Frames(1);
    const engine::Vec3 scale = element.node().local_scale();
    EXPECT_NEAR(scale.x, c.scale, 1e-4f) << c.width << "x" << c.height;
    EXPECT_EQ(scale.x, scale.y);
    EXPECT_EQ(scale.z, 1);
  }
}

// Records the calls instead of buzzing. `present` can change in the middle of a test, which shows
// that the presence is asked for again and not remembered from the lookup.
class RecordingVibrator final : public engine::Vibrator {
 public:
  void LookUp() override { ++lookups; }
  bool HasVibrator() const override { return present; }
  void Vibrate(std::int64_t milliseconds) override { buzzes.push_back(milliseconds); }
  bool present = true;
  int lookups = 0;
  std::vector<std::int64_t> buzzes;
};

TEST(VibrationMy, BuzzesInStepsOf25MillisecondsOnlyWhereThereIsAVibrator) {
  GameWorld game;
  RecordingVibrator vibrator;
  game->clients().SetVibrator(&vibrator);
  // The wrapper's statics outlive a world. Without the reset, a lookup made earlier in the same
  // process could leave the count below at 0.
  VibratorWrapper::ResetStatics();
  VibratorWrapper::Obtain(game.world());
  VibratorWrapper::Obtain(game.world());
  EXPECT_EQ(vibrator.lookups, 1) << "the service is looked up once";
  VibrationMy::Vibr(1);
  VibrationMy::Vibr(4);
  EXPECT_EQ(vibrator.buzzes, (std::vector<std::int64_t>{25, 100}));
  vibrator.present = false;
  EXPECT_FALSE(VibratorWrapper::HasVibrator());
  VibrationMy::Vibr(1);
  EXPECT_EQ(vibrator.buzzes.size(), 2u);
}

TEST(OpenURL, HandsTheSceneLinkToThePlatform) {
  GameWorld game;
  std::vector<std::string> opened;
  game->application().SetUrlOpener([&opened](const std::string& url) { opened.push_back(url); });
  auto& link = game->CreateObject("Rate").AddComponent<OpenURL>();
  link.url = "https://play.example/starbore";
  link.OpenUrl();
  EXPECT_EQ(opened, std::vector<std::string>{"https://play.example/starbore"});
}

TEST(OpenURL, SpacesAreEncodedAndOtherLinksRefusedWithTheirReason) {
  struct Case {
    const char* url;
    const char* opened;  // null: refused
    const char* log;
  };
  // A space in the path or query becomes %20, but one before the host gets the link refused with
  // the same reason as a wrong scheme. The line feed appears in the log as a backslash and an n,
  // so the entry stays on one line.
  const Case cases[] = {
      {"https://play.example/star bore?q=a b", "https://play.example/star%20bore?q=a%20b", ""},
      {"http://play.example/", "http://play.example/", ""},
      {"ftp://play.example/", nullptr,
       "Application: refused to open \"ftp://play.example/\": only http and https links open"},
      {"https:// play.example", nullptr,
       "Application: refused to open \"https:// play.example\": only http and https links open"},
      {"https://play.example/\nforged", nullptr,
       "Application: refused to open \"https://play.example/\\nforged\": a link with control "
       "characters in it does not open"},
  };
  for (const Case& c : cases) {
    GameWorld game;
    std::vector<std::string> opened;
    game->application().SetUrlOpener([&opened](const std::string& url) { opened.push_back(url); });
    auto& link = game->CreateObject("Link").AddComponent<OpenURL>();
    link.url = c.url;
    link.OpenUrl();
    // A null `opened` expects an empty list, meaning that the opener was not called at all.
    EXPECT_EQ(opened, c.opened ? std::vector<std::string>{c.opened} : std::vector<std::string>{})
        << c.url;
    EXPECT_EQ(game.log().empty() ? "" : game.log().back(), c.log) << c.url;
  }
}

}  // namespace
}  // namespace starbore::testing
