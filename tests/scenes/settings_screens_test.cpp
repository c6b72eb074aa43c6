// The settings screens of the menu as a player meets them, through the harness: the settings
// window (volumes, mute, language, resolution, apply and cancel) and the switches window behind
// it, by pointer and by keys.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/prefs/accessibility.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/ui_events.h"
#include "platform/headless/harness.h"
#include "tests/support/silent_starbore_game.h"

namespace starbore {
namespace {

using platform::headless::Harness;
using platform::headless::LaunchOptions;
using platform::headless::PrefType;

// The tests append control names to kPanel and kSwitches, while Active(kWindow) and
// Active(kSwitches) tell which of the two windows is open.
constexpr const char* kWindow = "Canvas/SettingsWindow";
constexpr const char* kPanel = "Canvas/SettingsWindow/Panel";
constexpr const char* kSwitches = "Canvas/MoreSettingsWindow";

// GoogleTest builds a new fixture for each test, so the tests share no Harness. The constructor
// launches nothing: a test calls Launch itself and can choose the language, the modes or the
// screen first.
struct SettingsScreens : ::testing::Test {
  // A failed ASSERT returns from this helper only, not from the test that called it, and that is
  // also why the helpers that assert return void. Launch comes back with the menu open and its
  // fade over, so the first click meets a settled screen.
  void Launch(LaunchOptions options = {}) {
    ASSERT_TRUE(game.Launch(options)) << "launch";
    ASSERT_TRUE(game.StepUntil([this] { return game.Report().scene == "Menu"; }));
    game.Advance(0.6);  // the fade in
  }
  // A click as the pointer makes it; the game's buttons act 0.2 s later.
  void Click(const std::string& path) {
    // Waiting 0.3 s covers the buttons' 0.2 s delay with 0.1 s to spare, so the action has run
    // when Click returns. A test that needs the very frame of the action has to call DeliverUi
    // itself.
    ASSERT_TRUE(game.DeliverUi(path, engine::UiEvents::Kind::kClick)) << path;
    game.Advance(0.3);
  }
  void Open() { Click("Canvas/Main/SettingsButton"); }
  // Each key gets the same 0.3 s as a click, so a button pressed by Submit has acted before the
  // next key arrives.
  void Keys(std::initializer_list<engine::NavigationKey> keys) {
    for (const engine::NavigationKey key : keys) {
      game.Key(key);
      game.Advance(0.3);
    }
  }
  // A path that finds no object reads as inactive, the same as an object that is there but hidden.
  bool Active(const std::string& path) {
    const engine::Object* o = game.Find(path);
    return o && o->IsActiveInHierarchy();
  }
  std::string Text(const std::string& path) { return game.Text(path)->plain; }
  float Mixer(const char* param) { return *game.MixerParam(param); }
  // The result is dereferenced unchecked, so the key must already read as a number. Preferences
  // come back as double and are narrowed to float to compare with the values the tests put in.
  float Float(const char* key) {
    return static_cast<float>(*game.GetPref(key, PrefType::kFloat).As<double>());
  }
  int Int(const char* key) {
    return static_cast<int>(*game.GetPref(key, PrefType::kInt).As<std::int64_t>());
  }
  std::string String(const char* key) {
    return *game.GetPref(key, PrefType::kString).As<std::string>();
  }
  // Adds no Advance of its own, unlike Click: the tests read the mixer and the preference straight
  // after it, so a slider has to act at once.
  void Slide(const char* row, float value) {
    ASSERT_TRUE(game.SetSlider(std::string(kPanel) + "/" + row + "/Slider", value)) << row;
  }
  // Take since from game.event_count() before the action under test; resolution requests made
  // earlier, such as during the launch, are then left out.
  std::vector<engine::JournalEvent> Requests(std::size_t since) {
    std::vector<engine::JournalEvent> found;
    for (const engine::JournalEvent& e : game.Events(since)) {
      if (e.kind == engine::JournalEvent::Kind::kResolution)
        found.push_back(e);
    }
    return found;
  }

  Harness game{testing::StarboreGameWithSilentMusic()};
};

// Only one of the two windows is open at a time: More swaps the settings window for the switches
// and Back swaps them again. Cancel and Apply both close the settings window, so each gets its own
// opening.
TEST_F(SettingsScreens, TheMenusControlOpensTheWindowAndEveryScreenHasAWayBack) {
  Launch();
  EXPECT_FALSE(Active(kWindow));
  Open();
  EXPECT_TRUE(Active(kWindow));
  Click(std::string(kPanel) + "/More");
  EXPECT_FALSE(Active(kWindow));
  EXPECT_TRUE(Active(kSwitches));
  Click(std::string(kSwitches) + "/Panel/Back");
  EXPECT_TRUE(Active(kWindow));
  EXPECT_FALSE(Active(kSwitches));
  Click(std::string(kPanel) + "/Cancel");
  EXPECT_FALSE(Active(kWindow));
  Open();
  Click(std::string(kPanel) + "/Apply");
  EXPECT_FALSE(Active(kWindow));
}

// A level is 20 log10(value) with a floor of -80 dB. So 0.5 gives -6.0206, 0.1 gives -20, and
// 0.0001 lands exactly on the floor that 0 must share.
TEST_F(SettingsScreens, SlidersSetTheMixerInDecibelsAndStoreTheirValueSilenceAtZero) {
  Launch();
  Open();
  // The mixer parameter and the preference key put the same words in opposite order, MusicVolume
  // against VolumeMusic, so each case names both.
  struct Case {
    const char* row;
    const char* param;
    const char* key;
    float value, db;
  };
  for (const Case& c : {Case{"Music", "MusicVolume", "VolumeMusic", 0.5f, -6.0206f},
                        Case{"Sounds", "SoundsVolume", "VolumeSounds", 0.1f, -20},
                        Case{"Master", "MasterVolume", "VolumeMaster", 0.0001f, -80},
                        // 20 log10(0) is minus infinity: nothing of the kind reaches the mixer.
                        Case{"Music", "MusicVolume", "VolumeMusic", 0, -80},
                        Case{"Master", "MasterVolume", "VolumeMaster", 1, 0}}) {
    Slide(c.row, c.value);
    EXPECT_NEAR(Mixer(c.param), c.db, 0.001f) << c.row << " " << c.value;
    EXPECT_FLOAT_EQ(Float(c.key), c.value) << c.row;
    // The label shows the level rounded to whole decibels: -6.0206 reads "-6 dB" and full volume
    // reads "0 dB".
    EXPECT_EQ(Text(std::string(kPanel) + "/" + c.row + "/Level"),
              std::to_string(static_cast<int>(std::lround(c.db))) + " dB");
  }
}

TEST_F(SettingsScreens, CancelPutsTheVolumesBackAsTheyWereWhenOpenedOrLastApplied) {
  Launch();
  // Written straight to the store after the launch, so the window must read its starting value
  // when it opens and not reuse one from the start of the game.
  game.prefs().SetFloat("VolumeMusic", 0.8f);
  Open();
  Slide("Music", 0.5f);
  Click(std::string(kPanel) + "/Cancel");
  EXPECT_FLOAT_EQ(Float("VolumeMusic"), 0.8f);
  // Cancel has to undo what was heard as well as what was stored: the mixer returns to 20
  // log10(0.8), about -1.94 dB, from the -6.02 dB of the slide.
  EXPECT_NEAR(Mixer("MusicVolume"), 20 * std::log10(0.8f), 0.001f);
  Open();
  EXPECT_FLOAT_EQ(
      game.Get({std::string(kPanel) + "/Music/Slider", "Slider"}, "value")->As<double>()[0], 0.8f);
  // Apply moves the value that Cancel returns to. The next round slides to 1 and cancels, which
  // must give 0.25 and not the 0.8 of the first opening.
  Slide("Music", 0.25f);
  Click(std::string(kPanel) + "/Apply");
  Open();
  Slide("Music", 1);
  Click(std::string(kPanel) + "/Cancel");
  EXPECT_FLOAT_EQ(Float("VolumeMusic"), 0.25f) << "the applied value is the confirmed one";
}

TEST_F(SettingsScreens, StoredVolumesHoldFromTheStartOfALaunch) {
  Launch();
  game.prefs().SetFloat("VolumeMaster", 0.5f);
  game.prefs().SetFloat("VolumeMusic", 0.1f);
  game.prefs().SetFloat("VolumeSounds", 0);
  // The values were stored while the first launch was running, and the settings window stays
  // closed in this test, so the second launch itself must carry them to the mixer.
  ASSERT_TRUE(game.Relaunch());
  ASSERT_TRUE(game.StepUntil([this] { return game.Report().scene == "Menu"; }));
  EXPECT_NEAR(Mixer("MasterVolume"), -6.0206f, 0.001f);
  EXPECT_NEAR(Mixer("MusicVolume"), -20, 0.001f);
  EXPECT_NEAR(Mixer("SoundsVolume"), -80, 0.001f);
}

// The Audio preference is 1 while muted and 0 otherwise. The mute works on the mixer only and
// leaves the stored slider values alone, which is how unmuting can find the music's level again.
TEST_F(SettingsScreens, MuteHoldsMusicAndEffectsSilentWhateverTheSliderAndUnmuteRestoresTheMusic) {
  Launch();
  Open();
  const std::string mute = std::string(kPanel) + "/Mute";
  Slide("Music", 0.5f);
  EXPECT_EQ(*game.Image(mute + "/Icon")->sprite, "SoundOn");
  Click(mute);
  EXPECT_EQ(Int("Audio"), 1);
  EXPECT_FLOAT_EQ(Mixer("MusicVolume"), -80);
  // For effects the mute drives the mixer's VolumeSounds parameter, not the SoundsVolume that the
  // Sounds slider sets. Unmuting therefore returns it to 0 dB whatever that slider says.
  EXPECT_FLOAT_EQ(Mixer("VolumeSounds"), -80);
  EXPECT_EQ(*game.Image(mute + "/Icon")->sprite, "SoundOff");
  // While muted the slider stores its value and the music stays silent.
  Slide("Music", 0.1f);
  EXPECT_FLOAT_EQ(Float("VolumeMusic"), 0.1f);
  EXPECT_FLOAT_EQ(Mixer("MusicVolume"), -80);
  // Cancel takes back the volume change but not the mute, which still holds after the window is
  // opened again.
  Click(std::string(kPanel) + "/Cancel");
  Open();
  EXPECT_FLOAT_EQ(Mixer("MusicVolume"), -80) << "opening the window again keeps the mute";
  // The Cancel above dropped the earlier 0.1, so it is set again here; unmuting then has to give
  // 20 log10(0.1), which is -20 dB.
  Slide("Music", 0.1f);
  Click(mute);
  EXPECT_EQ(Int("Audio"), 0);
  EXPECT_NEAR(Mixer("MusicVolume"), -20, 0.001f) << "the slider's level, not full volume";
  EXPECT_FLOAT_EQ(Mixer("VolumeSounds"), 0);
  EXPECT_EQ(*game.Image(mute + "/Icon")->sprite, "SoundOn");
}

TEST_F(SettingsScreens, TheLanguageChooserWrapsAndOnlyApplyStoresItAndRefillsTheLabels) {
  LaunchOptions russian;
  // With no language stored yet, the launch takes the system's. That gives the RUS found in the
  // store below, before anything has been applied.
  russian.system_language = "Russian";
  Launch(russian);
  Open();
  const std::string chosen = std::string(kPanel) + "/Language/Value";
  const std::string title = std::string(kPanel) + "/Title";
  // The switches window is not opened in this test, so its title shows whether a change of
  // language also reaches labels that are inactive.
  const std::string hidden_title = std::string(kSwitches) + "/Panel/Title";
  EXPECT_EQ(Text(chosen), "Русский");
  EXPECT_EQ(Text(title), "НАСТРОЙКИ");
  Click(std::string(kPanel) + "/Language/Previous");
  EXPECT_EQ(Text(chosen), "English") << "back from the first wraps to the last";
  // There are two languages, so the first Next wraps from English to Русский and the second
  // returns to English. That leaves an unsaved choice for Cancel to drop.
  Click(std::string(kPanel) + "/Language/Next");
  Click(std::string(kPanel) + "/Language/Next");
  EXPECT_EQ(Text(chosen), "English");
  Click(std::string(kPanel) + "/Cancel");
  EXPECT_EQ(String("Language"), "RUS");
  Open();
  EXPECT_EQ(Text(chosen), "Русский") << "cancel puts the chooser back on the stored language";
  Click(std::string(kPanel) + "/Language/Next");
  Click(std::string(kPanel) + "/Apply");
  EXPECT_EQ(String("Language"), "ENG");
  // The language is stored twice, as the code ENG and as its place in the chooser, counted from 0,
  // and the two must agree.
  EXPECT_EQ(Int("CurrentNumberLanguage"), 1);
  EXPECT_EQ(Text(title), "SETTINGS");
  EXPECT_EQ(Text(hidden_title), "MORE SETTINGS") << "labels in closed windows follow too";
  EXPECT_EQ(Text("Canvas/Main/SettingsButton/Caption"), "SETTINGS");
}

// Unlike the language chooser, this one does not wrap. With three modes the index starts at 2, the
// last, and must stay within 0 to 2.
TEST_F(SettingsScreens, TheResolutionChooserStopsAtBothEndsAndApplyAsksForTheMode) {
  LaunchOptions options;
  options.resolutions = {{720, 1280}, {1080, 1920}, {1440, 2560}};
  Launch(options);
  Open();
  const std::string chosen = std::string(kPanel) + "/Resolution/Value";
  const std::string next = std::string(kPanel) + "/Resolution/Next";
  const std::string back = std::string(kPanel) + "/Resolution/Previous";
  EXPECT_EQ(Text(chosen), "1440 x 2560") << "the first launch stores the last mode";
  Click(next);
  EXPECT_EQ(Text(chosen), "1440 x 2560");
  // Two presses go from index 2 to index 0; the third shows that the chooser stays there.
  for (int i = 0; i < 3; ++i)
    Click(back);
  EXPECT_EQ(Text(chosen), "720 x 1280");
  // This mark is used again after Apply, so the single request counted there also proves that
  // cancelling, reopening and stepping asked for nothing.
  const std::size_t since = game.event_count();
  Click(std::string(kPanel) + "/Cancel");
  EXPECT_TRUE(Requests(since).empty()) << "choosing alone asks for nothing";
  Open();
  EXPECT_EQ(Text(chosen), "1440 x 2560");
  Click(back);
  Click(std::string(kPanel) + "/Apply");
  const auto requests = Requests(since);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].width, 1080);
  EXPECT_EQ(requests[0].height, 1920);
  EXPECT_TRUE(requests[0].fullscreen);
  // One step back from index 2 is index 1, the 1080 x 1920 mode that was requested.
  EXPECT_EQ(Int("CurrentResolution"), 1);
}

// When the stored index points at no mode, the window shows the current screen size, and Apply
// leaves both the screen and the stored index as they are and writes a line to the log.
TEST_F(SettingsScreens, WithNoModeToChooseTheResolutionChooserAsksForNothing) {
  struct Case {
    const char* what;
    std::vector<engine::Resolution> modes;
    int stored;
  };
  for (const Case& c : {Case{"an empty list", {}, -1},
                        Case{"a stored index past the list", {{720, 1280}, {1080, 1920}}, 7},
                        Case{"a negative stored index", {{720, 1280}}, -3}}) {
    LaunchOptions options;
    options.resolutions = c.modes;
    Launch(options);
    // Set after the launch, because a first launch stores an index of its own, and before Open,
    // which reads it.
    ASSERT_TRUE(game.SetPref("CurrentResolution", PrefType::kInt, c.stored));
    Open();
    const std::string chosen = std::string(kPanel) + "/Resolution/Value";
    // In the negative case the list holds only 720 x 1280, so this text cannot have come from the
    // list.
    EXPECT_EQ(Text(chosen), "1080 x 1920") << c.what << ": the screen as it is";
    const std::size_t since = game.event_count();
    Click(std::string(kPanel) + "/Apply");
    EXPECT_TRUE(Requests(since).empty()) << c.what;
    EXPECT_EQ(Int("CurrentResolution"), c.stored) << c.what;
    bool said = false;
    // The line must begin with "Settings:"; the same word further along in a line does not count.
    for (const engine::JournalEvent& e : game.Events(since))
      said |= e.kind == engine::JournalEvent::Kind::kLog && e.text.find("Settings:") == 0;
    EXPECT_TRUE(said) << c.what;
    if (!c.modes.empty()) {
      // A step from outside the list lands on its nearer end.
      Open();
      // From -3, Next gives the first mode, 720 x 1280, and not index -2; from 7 it gives the last
      // one.
      Click(std::string(kPanel) + "/Resolution/Next");
      const engine::Resolution end = c.stored < 0 ? c.modes.front() : c.modes.back();
      EXPECT_EQ(Text(chosen), std::to_string(end.width) + " x " + std::to_string(end.height))
          << c.what;
    }
    // The harness is shared by all three cases, so each one ends its game before the next calls
    // Launch.
    ASSERT_TRUE(game.Quit());
  }
}

TEST_F(SettingsScreens, SwitchesStoreAtOnceAndShowTheMatchingFace) {
  LaunchOptions options;
  // A size that halves evenly twice, to 540 x 1200 and 270 x 600, so the graphics requests below
  // can be compared exactly.
  options.screen = {1080, 2400};
  Launch(options);
  Open();
  Click(std::string(kPanel) + "/More");
  const std::string panel = std::string(kSwitches) + "/Panel/";
  // Each switch has two faces that are buttons themselves: pressing the shown one moves to the
  // other. The result is the number of the shown face, or -1 when neither is active.
  const auto face_shown = [&](const char* holder) {
    return Active(panel + holder + "/Face0") ? 0 : Active(panel + holder + "/Face1") ? 1 : -1;
  };
  EXPECT_EQ(face_shown("SoundSwitch"), 0);
  EXPECT_EQ(face_shown("GraphicsSwitch"), 0);
  EXPECT_EQ(face_shown("ControlSwitch"), 0);

  // Effects off: stored at once, and no click (the click reads the new setting). A click that
  // starts in the frame the switch acts is at most a frame in.
  const auto clicks_starting = [&] {
    // Looks at the channels under SoundManager, leaves out the music and counts those playing
    // "Click" less than 0.02 s from its start, so a click left over from an earlier press is not
    // counted.
    const std::vector<platform::headless::ChannelInfo> channels =
        game.Channels("SoundManager").value();
    int starting = 0;
    for (const auto& channel : channels)
      starting += channel.playing && channel.component != "AudioSourceMusic" &&
                  channel.clip == "Click" && channel.time < 0.02;
    return starting;
  };
  // Click would run on for 0.3 s, past the 0.02 s in which a new click sound can be recognised.
  // Stepping until the stored value changes stops in the frame where the switch acts.
  const auto switch_sound = [&](const char* face, float to) {
    ASSERT_TRUE(game.DeliverUi(panel + "SoundSwitch/" + face, engine::UiEvents::Kind::kClick));
    ASSERT_TRUE(game.StepUntil([&] { return Float("VolumeSounds") == to; }, 1));
  };
  switch_sound("Face0", 0);
  EXPECT_EQ(face_shown("SoundSwitch"), 1);
  EXPECT_EQ(clicks_starting(), 0);
  switch_sound("Face1", 1);
  // The setting is stored before the click is played, so switching effects on is heard while
  // switching them off was silent.
  EXPECT_EQ(clicks_starting(), 1);

  // Music off disables the music channel; on enables it and plays.
  const auto music = [&] {
    const std::vector<platform::headless::ChannelInfo> channels =
        game.Channels("SoundManager/Audio Source Music").value();
    return channels.at(0);
  };
  Click(panel + "MusicSwitch/Face0");
  // The switch writes the same VolumeMusic key as the slider of the settings window.
  EXPECT_FLOAT_EQ(Float("VolumeMusic"), 0);
  EXPECT_FALSE(music().enabled);
  Click(panel + "MusicSwitch/Face1");
  EXPECT_TRUE(music().enabled);
  EXPECT_TRUE(music().playing);

  // Graphics low halves the current size, every time; high asks for the first launch's size.
  const std::size_t since = game.event_count();
  Click(panel + "GraphicsSwitch/Face0");
  Click(panel + "GraphicsSwitch/Face1");
  // Low has to be asked for twice running, and the faces alternate, so the method is called by
  // name with 0, the value for low.
  ASSERT_TRUE(game.Call({std::string(kSwitches), "SettingMenu"}, "SelGraphicSetting", {0}));
  game.Advance(0.1);
  ASSERT_TRUE(game.Call({std::string(kSwitches), "SettingMenu"}, "SelGraphicSetting", {0}));
  game.Advance(0.1);
  const auto requests = Requests(since);
  // The four requests are 540 x 1200, back to 1080 x 2400, then 540 x 1200 and 270 x 600. The last
  // one shows that low halves the size in force and not the launch size.
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0].width, 540);
  EXPECT_EQ(requests[0].height, 1200);
  EXPECT_EQ(requests[1].width, 1080);
  EXPECT_EQ(requests[1].height, 2400);
  EXPECT_EQ(requests[3].width, 270);
  EXPECT_EQ(requests[3].height, 600);
  EXPECT_EQ(Int("Graphics"), 0);

  Click(panel + "ControlSwitch/Face0");
  EXPECT_EQ(Int("GameControl"), 1);
  EXPECT_EQ(face_shown("ControlSwitch"), 1);
}

// Goes through the engine's own readers first and the raw keys after the relaunch, so the names
// the switches write and the names the engine reads are both held fixed.
TEST_F(SettingsScreens, AccessibilityChoicesApplyAtOnceUnderTheirOwnKeysAndSurviveARelaunch) {
  Launch();
  Open();
  Click(std::string(kPanel) + "/More");
  const std::string panel = std::string(kSwitches) + "/Panel/";
  Click(panel + "ReduceMotionSwitch/Face0");
  Click(panel + "LargerTextSwitch/Face0");
  EXPECT_TRUE(engine::ReduceMotion(game.prefs(), game.world().application()));
  EXPECT_FLOAT_EQ(engine::InterfaceTextScale(game.prefs()), engine::kLargerTextScale);
  EXPECT_TRUE(Active(panel + "LargerTextSwitch/Face1"));
  ASSERT_TRUE(game.Relaunch());
  ASSERT_TRUE(game.StepUntil([this] { return game.Report().scene == "Menu"; }));
  game.Advance(0.6);
  EXPECT_EQ(Int("ReduceMotion"), 1);
  EXPECT_EQ(Int("LargerText"), 1);
  Open();
  Click(std::string(kPanel) + "/More");
  EXPECT_TRUE(Active(panel + "ReduceMotionSwitch/Face1"));
  // Face1 is the face shown while the choice is on, so pressing it switches larger text off and
  // the scale returns to 1.
  Click(panel + "LargerTextSwitch/Face1");
  EXPECT_FLOAT_EQ(engine::InterfaceTextScale(game.prefs()), 1);
}

TEST_F(SettingsScreens, KeysWorkTheScreensAndBackCancels) {
  using Key = engine::NavigationKey;
  Launch();
  // The day's bonus greets a new player first; Enter takes it.
  ASSERT_TRUE(Active("Canvas/DailyBonusPanel"));
  // The bonus panel has to be gone before Tab is used, and the extra second gives it time to
  // close.
  Keys({Key::kSubmit});
  game.Advance(1);
  ASSERT_FALSE(Active("Canvas/DailyBonusPanel"));
  // Tab through the menu to the settings control and press it.
  for (int i = 0; i < 12 && game.FocusedControl() != game.Find("Canvas/Main/SettingsButton"); ++i)
    Keys({Key::kNext});
  // The loop above gives up after 12 presses, so a control that Tab cannot reach fails here
  // instead of hanging the test.
  ASSERT_EQ(game.FocusedControl(), game.Find("Canvas/Main/SettingsButton"))
      << (game.FocusedControl() ? game.PathOf(*game.FocusedControl()) : "none");
  Keys({Key::kSubmit});
  ASSERT_TRUE(Active(kWindow));
  EXPECT_TRUE(game.FocusRingShown());
  // Opening by key puts the focus on the first slider, which is why a single Down below reaches
  // the music slider.
  EXPECT_EQ(game.PathOf(*game.FocusedControl()), std::string(kPanel) + "/Master/Slider");
  // Down to the music slider, two steps left, then Esc: the change is dropped.
  Keys({Key::kDown, Key::kLeft, Key::kLeft});
  // Two steps took the value from 1 to 0.9, so one step is 0.05; the tolerance allows for rounding
  // in repeated float steps.
  EXPECT_NEAR(Float("VolumeMusic"), 0.9f, 1e-5f);
  Keys({Key::kBack});
  EXPECT_FALSE(Active(kWindow));
  EXPECT_FLOAT_EQ(Float("VolumeMusic"), 1);
  // The window answered the Back press by closing, so none may be left over for the game to act
  // on.
  EXPECT_FALSE(game.world().ui_events().back_unanswered());
  // Into the switches window and back out with Esc, to the settings window.
  Keys({Key::kSubmit});
  // Submit opened the window with no Tab before it, so closing had put the focus back on the
  // settings button.
  ASSERT_TRUE(Active(kWindow));
  // Twenty presses are a bound and not a count: the loop stops as soon as More has the focus.
  for (int i = 0; i < 20 && game.FocusedControl() != game.Find(std::string(kPanel) + "/More"); ++i)
    Keys({Key::kDown});
  Keys({Key::kSubmit});
  ASSERT_TRUE(Active(kSwitches));
  Keys({Key::kBack});
  EXPECT_TRUE(Active(kWindow));
  EXPECT_EQ(game.FocusedControl(), game.Find(std::string(kPanel) + "/More"))
      << "the focus is back where it was";
}

}  // namespace
}  // namespace starbore
