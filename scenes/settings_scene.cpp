/*
 * Builds the two settings windows on a canvas and the button that opens them. Small helpers make
 * the window, the rows and the two-faced switches; the builders put behaviour components on the
 * window object and bind controls to them by component and method name. Both windows start hidden,
 * and moving between them is a matter of hiding one object and showing another after a control's
 * bound actions. BuildSettingsScreens runs the whole: icons first, then the windows, then the
 * links between them, the click sounds and last the values from the data file.
 */
#include "scenes/settings_scene.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/world.h"
#include "engine/render/texture_image.h"
#include "engine/ui/back_control.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text_field.h"
#include "language_sound/accessibility_menu.h"
#include "language_sound/change_slider_volume.h"
#include "language_sound/enabled_audio.h"
#include "language_sound/press_button.h"
#include "language_sound/set_wight.h"
#include "language_sound/setting_menu.h"
#include "language_sound/settings.h"
#include "scenes/art/interface_icons.h"
#include "scenes/scene_data.h"
#include "scenes/ui_builder.h"
#include "services/player_name.h"

namespace starbore {
namespace {

using engine::Object;
using engine::Vec2;
using engine::World;

constexpr engine::Color kDim{0.01f, 0.01f, 0.04f, 0.72f};
constexpr engine::Color kPanel{0.06f, 0.07f, 0.18f, 0.97f};
constexpr engine::Color kControl{0.14f, 0.2f, 0.42f, 1};
constexpr engine::Color kAccent{0.15f, 0.55f, 0.95f, 1};
constexpr engine::Color kCaption{0.7f, 0.76f, 0.95f, 1};
constexpr float kPanelWidth = 1000;  // canvas units, as every size below
constexpr float kRowWidth = 860;
constexpr float kPanelDrop = 60;

// A box of `size` whose top edge sits `top` below the top of its parent, its centre `across`
// right of the parent's middle.
engine::AnchoredRect Row(float top, Vec2 size, float across = 0) {
  // Offsets grow upwards, so `top` is negated. With the pivot on the top edge, Row(590, {520,
  // 110}) fills the strip from 590 to 700 below the parent's top, which lets the builders stack
  // rows by adding heights.
  engine::AnchoredRect r = ui::Box({0.5f, 1}, {across, -top}, size);
  r.pivot = {0.5f, 1};
  return r;
}

// A closed window: a dim cover over the whole canvas (so nothing behind it takes presses) and a
// panel that shrinks on tall screens, a little below the middle so the menu's balance at the top
// stays clear of it.
Object& Window(World& world, Object& canvas, const char* name, float height) {
  // The panel is a child of the cover, so switching this one object on or off takes both along.
  // The builders find the panel again by the name "Panel" and use the result unchecked, so the
  // name must stay.
  Object& window = ui::Panel(world, canvas, name, ui::Stretch(), kDim).object();
  Object& panel = ui::Panel(world, window, "Panel",
                            ui::Box({0.5f, 0.5f}, {0, -kPanelDrop}, {kPanelWidth, height}), kPanel)
                      .object();
  panel.AddComponent<SetWight>();
  window.SetActive(false);
  return window;
}

void Call(PressButton& control, Object& target, const char* component, const char* method,
          engine::Value argument = {}) {
  // The component and method are kept as text, so the compiler does not catch a misspelling or a
  // method renamed in its class. The target must be the object that carries the component, which
  // for most rows is the window and not the row.
  control.events.bindings.push_back({&target, component, method, std::move(argument)});
}

// After the control's bound actions: hides one window and shows another (either may be null).
void Switch(PressButton& control, Object* hide, Object* show) {
  // The references are resolved at the press, not now, and a null one is skipped. That is how a
  // null `hide` or `show` leaves its half of the switch out.
  const engine::Ref<Object> hidden = hide, shown = show;
  control.events.AddListener([hidden, shown](const engine::Value&) {
    if (Object* o = hidden.get())
      o->SetActive(false);
    if (Object* o = shown.get())
      o->SetActive(true);
  });
}

std::string DecibelText(float level) {
  // Rounds to the nearest whole decibel, halves away from zero: -12.5 gives "-13 dB". Going
  // through an integer also makes -0.4 read "0 dB" and not "-0 dB".
  return std::to_string(static_cast<int>(std::lround(ChangeSliderVolume::Decibels(level)))) + " dB";
}

// A caption, its level in decibels at the right, and the slider under them.
engine::Slider& VolumeRow(World& world, Object& panel, const char* name, const char* entry,
                          float top, Object& behaviours, const char* method) {
  Object& row = world.CreateObject(name, &panel);
  row.AddComponent<engine::RectTransform>().layout = Row(top, {kRowWidth, 140});
  engine::Label& caption = ui::LocalizedText(
      world, row, "Caption", ui::Box({0, 1}, {0, 0}, {600, 70}), entry, 48, kCaption);
  caption.align = engine::Label::Align::kLeft;
  engine::Label& level = ui::Text(world, row, "Level", ui::Box({1, 1}, {0, 0}, {240, 70}), "", 44);
  level.align = engine::Label::Align::kRight;
  engine::Slider& slider = ui::Slider(world, row, "Slider", ui::Box({0.5f, 0}, {0, 20}, {820, 36}));
  // A change of the slider goes two ways: to the named ChangeSliderVolume method on `behaviours`,
  // and to the listener below that rewrites the figure. The figure is made empty and stays so
  // until the first change arrives.
  slider.on_value_changed.bindings.push_back({&behaviours, "ChangeSliderVolume", method, {}});
  const engine::Ref<engine::Label> shown = &level;
  slider.on_value_changed.AddListener([shown](const engine::Value& value) {
    const double* level_value = value.As<double>();
    if (engine::Label* label = shown.get(); label && level_value)
      label->SetText(DecibelText(static_cast<float>(*level_value)));
  });
  return slider;
}

// A caption and, under it, the chosen entry between a step back and a step forward.
engine::Label& ChooserRow(World& world, Object& panel, const char* name, const char* entry,
                          float top, Object& behaviours, const char* method) {
  Object& row = world.CreateObject(name, &panel);
  row.AddComponent<engine::RectTransform>().layout = Row(top, {kRowWidth, 180});
  ui::LocalizedText(world, row, "Caption", Row(0, {kRowWidth, 64}), entry, 48, kCaption);
  PressButton& back = ui::PressControl(world, row, "Previous", ui::Box({0, 0}, {0, 0}, {130, 110}),
                                       "Previous", kControl, 64);
  // Both steps call the same Settings method; the argument gives the direction, false for back and
  // true for forward.
  Call(back, behaviours, "Settings", method, false);
  PressButton& next = ui::PressControl(world, row, "Next", ui::Box({1, 0}, {0, 0}, {130, 110}),
                                       "Next", kControl, 64);
  Call(next, behaviours, "Settings", method, true);
  // Made empty and returned, so that the caller can hand it to Settings. The two steps and this
  // label take 130 + 560 + 130 = 820 of the row's 860 units, so a wider label would soon run into
  // the buttons.
  return ui::Text(world, row, "Value", ui::Box({0.5f, 0}, {0, 0}, {560, 110}), "", 56);
}

// Two faces in one place, face 0 first; the behaviour shows one of them.
std::vector<engine::Ref<Object>> SwitchFaces(World& world, Object& panel, const char* name,
                                             float top, const char* entry0, const char* entry1,
                                             PressButton*& face0, PressButton*& face1) {
  Object& holder = world.CreateObject(name, &panel);
  holder.AddComponent<engine::RectTransform>().layout = Row(top, {kRowWidth, 120});
  // Both faces stretch over the same holder, so they would cover each other if shown together;
  // face 1 is therefore hidden until the behaviour chooses. The place in the returned list is the
  // face's number, and the two reference parameters give the caller the controls to bind.
  face0 = &ui::PressControl(world, holder, "Face0", ui::Stretch(), entry0, kControl, 50);
  face1 = &ui::PressControl(world, holder, "Face1", ui::Stretch(), entry1, kControl, 50);
  face1->object().SetActive(false);
  return {&face0->object(), &face1->object()};
}

void AddIconSprites(World& world) {
  for (engine::TextureImage& icon : art::InterfaceIcons()) {
    auto sprite = std::make_shared<engine::Sprite>();
    // The names are copied before `icon` is moved into the shared texture below; after the move
    // its name could no longer be relied on. Sprite and texture share one name, and the sprite
    // refers to its texture by it.
    sprite->sprite_name = icon.texture_name;
    sprite->texture = icon.texture_name;
    world.assets().Add(std::make_shared<const engine::TextureImage>(std::move(icon)));
    world.assets().Add(std::shared_ptr<const engine::Sprite>(std::move(sprite)));
  }
}

Object& BuildSettingsWindow(World& world, Object& canvas) {
  Object& window = Window(world, canvas, "SettingsWindow", 1480);
  Object& panel = *window.FindChild("Panel");
  // Both behaviours sit on the window itself, because the rows below bind their controls to
  // `window` by component name.
  auto& settings = window.AddComponent<Settings>();
  auto& volumes = window.AddComponent<ChangeSliderVolume>();
  settings.ParentLang = &canvas;

  ui::LocalizedText(world, panel, "Title", Row(20, {kRowWidth, 110}), "Settings", 84);
  // The same slider is given to both components: ChangeSliderVolume and Settings work on one
  // control, so a replaced slider must be set in both.
  volumes._sliderMaster = settings._sliderMasterVolume =
      &VolumeRow(world, panel, "Master", "MasterVolume", 140, window, "MasterVolume");
  volumes._sliderMusic = settings._sliderMusicVolume =
      &VolumeRow(world, panel, "Music", "MusicVolume", 285, window, "MusicVolume");
  volumes._sliderSounds = settings._sliderSoundVolume =
      &VolumeRow(world, panel, "Sounds", "SoundsVolume", 430, window, "SoundsVolume");

  PressButton& mute =
      ui::PressControl(world, panel, "Mute", Row(590, {520, 110}), "Mute", kControl, 50);
  engine::Object& caption = *mute.object().FindChild("Caption");
  caption.GetComponent<engine::RectTransform>()->layout = ui::Stretch({16, 8});
  // Keeps the left part of the button free for the icon: 0.24 of 520 is 124.8 units, and the icon,
  // 90 wide and set in by 24, needs 114. A narrower button or a larger icon calls for a new share.
  caption.GetComponent<engine::RectTransform>()->layout.anchor_min.x = 0.24f;
  engine::Image& icon =
      ui::Panel(world, mute.object(), "Icon", ui::Box({0, 0.5f}, {24, 0}, {90, 90}), {1, 1, 1, 1});
  // The icon lies over the button, so it must let presses through to it.
  icon.raycast_target = false;
  auto& audio = mute.object().AddComponent<EnabledAudio>();
  audio.icon = &icon;
  // Both sprites are looked up by name here, so AddIconSprites has to have run before this window
  // is built.
  audio.active = world.assets().Find<const engine::Sprite>(art::kSoundOnIcon);
  audio.deactiv = world.assets().Find<const engine::Sprite>(art::kSoundOffIcon);
  Call(mute, mute.object(), "EnabledAudio", "Change");

  settings.UsedLanguageText =
      &ChooserRow(world, panel, "Language", "Language", 725, window, "SelectedLanguage");
  settings.UsedResolutionText =
      &ChooserRow(world, panel, "Resolution", "Resolution", 925, window, "SelectedResolution");

  // Bound to nothing here, as the window it opens does not exist yet; BuildSettingsScreens finds
  // it by the path "Panel/More" and links it.
  ui::PressControl(world, panel, "More", Row(1135, {640, 110}), "MoreSettings", kControl, 50);
  PressButton& apply =
      ui::PressControl(world, panel, "Apply", Row(1295, {400, 140}, -220), "Apply", kAccent, 56);
  // Apply and Cancel call the same method with true or false, then hide the window; the hiding is
  // a listener, so it follows the bound call. Their centres are 220 to either side of the middle
  // and they are 400 wide, which leaves a gap of 40 between them.
  Call(apply, window, "Settings", "ApplyData", true);
  Switch(apply, &window, nullptr);
  PressButton& cancel =
      ui::PressControl(world, panel, "Cancel", Row(1295, {400, 140}, 220), "Cancel", kControl, 56);
  Call(cancel, window, "Settings", "ApplyData", false);
  Switch(cancel, &window, nullptr);
  // Esc or a pad's B presses this control, so leaving by key takes the ApplyData(false) path, the
  // same as Cancel.
  cancel.object().AddComponent<engine::BackControl>();
  return window;
}

// A caption and, under it, the field where the player types the name the leaderboards show.
void PlayerNameRow(World& world, Object& panel, Object& window, float top) {
  Object& row = world.CreateObject("PlayerName", &panel);
  row.AddComponent<engine::RectTransform>().layout = Row(top, {kRowWidth, 190});
  ui::LocalizedText(world, row, "Caption", Row(0, {kRowWidth, 70}), "PlayerName", 48, kCaption);
  Object& box =
      ui::Panel(world, row, "Field", ui::Box({0.5f, 0}, {0, 0}, {kRowWidth, 110}), kControl)
          .object();
  auto& field = box.AddComponent<engine::TextField>();
  engine::Label& text = ui::Text(world, box, "Text", ui::Stretch({24, 8}), "", 50);
  text.align = engine::Label::Align::kLeft;
  field.label = &text;
  // The component lives on the window, while the field sits deep in its panel; `name.field` points
  // one way and the listener below the other. The typed text goes to Choose when editing ends, not
  // at each key.
  auto& name = window.AddComponent<PlayerName>();
  name.field = &field;
  const engine::Ref<PlayerName> chooser = &name;
  field.on_end_edit.AddListener([chooser](const engine::Value& value) {
    const std::string* text = value.As<std::string>();
    if (PlayerName* to = chooser.get(); to && text)
      to->Choose(*text);
  });
}

Object& BuildSwitchesWindow(World& world, Object& canvas) {
  Object& window = Window(world, canvas, "MoreSettingsWindow", 1480);
  Object& panel = *window.FindChild("Panel");
  auto& switches = window.AddComponent<SettingMenu>();
  auto& access = window.AddComponent<AccessibilityMenu>();
  ui::LocalizedText(world, panel, "Title", Row(30, {kRowWidth, 120}), "MoreSettings", 84);

  // Each SwitchFaces call overwrites these two pointers, so the bindings for a switch must come
  // before the next switch is made; otherwise they would land on the wrong faces.
  PressButton* face0 = nullptr;
  PressButton* face1 = nullptr;
  switches.soundSetting =
      SwitchFaces(world, panel, "SoundSwitch", 170, "SoundsOn", "SoundsOff", face0, face1);
  // Sound and music pass doubles, while the other switches pass ints. Keep the kind of each
  // literal when changing these lines.
  Call(*face0, window, "SettingMenu", "SelSoundSetting", 0.0);
  Call(*face1, window, "SettingMenu", "SelSoundSetting", 1.0);
  switches.musicSetting =
      SwitchFaces(world, panel, "MusicSwitch", 305, "MusicOn", "MusicOff", face0, face1);
  Call(*face0, window, "SettingMenu", "SelMusicSetting", 0.0);
  Call(*face1, window, "SettingMenu", "SelMusicSetting", 1.0);
  switches.graphicSetting =
      SwitchFaces(world, panel, "GraphicsSwitch", 440, "GraphicsHigh", "GraphicsLow", face0, face1);
  Call(*face0, window, "SettingMenu", "SelGraphicSetting", 0);
  Call(*face1, window, "SettingMenu", "SelGraphicSetting", 1);
  switches.gameControl = SwitchFaces(world, panel, "ControlSwitch", 575, "ControlTouch",
                                     "ControlSlider", face0, face1);
  // Here the argument is not the face's number: face 0 sends 1 and face 1 sends 0, the reverse of
  // the three switches above.
  Call(*face0, window, "SettingMenu", "SelGameControl", 1);
  Call(*face1, window, "SettingMenu", "SelGameControl", 0);

  ui::LocalizedText(world, panel, "AccessibilityCaption", Row(715, {kRowWidth, 80}),
                    "Accessibility", 52, kCaption);
  access.reduceMotion = SwitchFaces(world, panel, "ReduceMotionSwitch", 800, "ReduceMotionOff",
                                    "ReduceMotionOn", face0, face1);
  // The face with the "Off" entry sends 1 and the one with the "On" entry sends 0; the larger text
  // switch follows the same order.
  Call(*face0, window, "AccessibilityMenu", "SelReduceMotion", 1);
  Call(*face1, window, "AccessibilityMenu", "SelReduceMotion", 0);
  access.largerText = SwitchFaces(world, panel, "LargerTextSwitch", 935, "LargerTextOff",
                                  "LargerTextOn", face0, face1);
  Call(*face0, window, "AccessibilityMenu", "SelLargerText", 1);
  Call(*face1, window, "AccessibilityMenu", "SelLargerText", 0);

  // The rows are placed by hand: this one is 190 high and ends at 1275, the Back button runs from
  // 1305 to 1455, and the panel is 1480 high. A new row means moving those below it and raising
  // the height.
  PlayerNameRow(world, panel, window, 1085);

  PressButton& back =
      ui::PressControl(world, panel, "Back", Row(1305, {420, 150}), "Back", kAccent, 56);
  back.object().AddComponent<engine::BackControl>();
  return window;
}

}  // namespace

Object& BuildSettingsScreens(World& world, Object& canvas, Object& entry_parent,
                             const engine::AnchoredRect& entry) {
  // Skipped when the icons are already registered; the sound-on sprite stands for the whole set.
  if (!world.assets().Find<const engine::Sprite>(art::kSoundOnIcon))
    AddIconSprites(world);
  // Before the windows: a window must come after everything it covers, so that it is drawn over
  // it and is the keys' front window while open.
  PressButton& open =
      ui::PressControl(world, entry_parent, "SettingsButton", entry, "Settings", kControl, 40);
  Object& settings = BuildSettingsWindow(world, canvas);
  Object& switches = BuildSwitchesWindow(world, canvas);
  // Opening hides nothing, since the window's cover lies over the menu.
  Switch(open, nullptr, &settings);
  // More and Back swap the two windows without calling ApplyData, so going to the switches and
  // returning neither applies nor cancels what was chosen in the first window. The paths are used
  // unchecked and must match the names given by the builders.
  Switch(*settings.FindDescendant("Panel/More")->GetComponent<PressButton>(), &settings, &switches);
  Switch(*switches.FindDescendant("Panel/Back")->GetComponent<PressButton>(), &switches, &settings);

  const auto click = world.assets().Find<const engine::AudioClip>("Click");
  for (Object* window : {&settings, &switches, &open.object()}) {
    // The windows and each switch's second face are inactive by now, so inactive children are
    // asked for too; without that their buttons would get no click sound.
    for (PressButton* button : window->GetComponentsInChildren<PressButton>(true))
      button->clickSound = click;
  }
  switches.GetComponent<SettingMenu>()->clickSound = click;
  switches.GetComponent<AccessibilityMenu>()->clickSound = click;
  // Comes last, so that the objects named in the file exist and its values replace those set in
  // code above.
  ApplySceneData(world, LoadSceneData(world, "scenes/settings"));
  return settings;
}

}  // namespace starbore
