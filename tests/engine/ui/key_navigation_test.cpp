/*
 * Sends navigation keys to a small world and checks which control has the focus, which shows the
 * ring, and what is pressed. Tests place controls, usually in a window, then Keys queues a key,
 * runs a frame and reads the focus from UiEvents. Where there is more than one control, the first
 * key while the ring is hidden only brings it up, so tests spend one key on that before the focus
 * moves. Clicks collect in one list through the listener each button gets. Later tests change the
 * window, the pointer or the focused object between keys.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine_classes.h"
#include "engine/ui/back_control.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_events.h"
#include "tests/engine/test_world.h"

namespace engine::testing {
namespace {

using Key = NavigationKey;

// A canvas at the reference size (one pixel a unit) and a window of controls on it, each 200 x
// 100 around a centre; clicks are written down by name.
struct KeyNavigation : ::testing::Test {
  void SetUp() override {
    RegisterEngineClasses();
    world->screen().SetSize(1080, 1920);
    canvas = &world->CreateObject("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    window = &Panel("Window", canvas);
  }
  // Anchors from 0 to 1 stretch it over its whole parent. A panel created later on the same canvas
  // is in front, as the dialogs below rely on.
  Object& Panel(const char* name, Object* parent) {
    Object& o = world->CreateObject(name, parent);
    auto& rect = o.AddComponent<RectTransform>();
    rect.layout.anchor_min = {0, 0};
    rect.layout.anchor_max = {1, 1};
    o.AddComponent<Image>();
    return o;
  }
  Object& Control(const char* name, float cx, float cy, Object* parent = nullptr) {
    Object& o = world->CreateObject(name, parent ? parent : window);
    auto& rect = o.AddComponent<RectTransform>();
    // Both anchors sit on the parent's bottom-left corner, so the position is the centre measured
    // from there and size_delta is the full size.
    rect.layout.anchor_min = rect.layout.anchor_max = {0, 0};
    rect.layout.anchored_position = {cx, cy};
    rect.layout.size_delta = {200, 100};
    o.AddComponent<Image>();
    // The listener keeps the pointer, not a copy of the text, so name has to outlive the control;
    // the tests pass string literals.
    o.AddComponent<Button>().on_click.AddListener(
        [this, name](const Value&) { clicks.push_back(name); });
    return o;
  }
  // Presses the keys, one frame each, and names the focused control after the last.
  std::string Keys(std::initializer_list<Key> keys) {
    // One frame per key keeps them apart, so each moves on from where the last one left the focus.
    // An empty list runs no frame and only reads the focus.
    for (const Key key : keys) {
      world->input().NavigationPress(key);
      world.Frames(1);
    }
    const Object* focus = events().FocusedControl();
    return focus ? focus->name() : "";
  }
  UiEvents& events() { return world->ui_events(); }

  TestWorld world;
  Object* canvas = nullptr;
  Object* window = nullptr;
  std::vector<std::string> clicks;
};

TEST_F(KeyNavigation, ArrowsGoToTheNearestControlThatWayAndTabThroughTheWindowInOrder) {
  // a b
  // c d
  //  e
  Control("a", 300, 1200);
  Control("b", 700, 1200);
  Control("c", 300, 900);
  Control("d", 700, 900);
  Control("e", 500, 500);
  EXPECT_EQ(events().FocusRing(), nullptr) << "no ring before a key is used";
  // The first key shows where the focus is, the window's first control, and moves nothing.
  EXPECT_EQ(Keys({Key::kDown}), "a");
  EXPECT_EQ(events().FocusRing()->name(), "a");
  struct Case {
    std::initializer_list<Key> keys;
    const char* focus;
  };
  // The cases run on from each other, starting at a. Up from e finds c and d equally far and takes
  // c, the earlier one; from c, two Next steps pass d and reach e, then one more wraps to a and
  // Previous wraps back to e.
  for (const Case& c :
       {Case{{Key::kRight}, "b"}, Case{{Key::kDown}, "d"}, Case{{Key::kLeft}, "c"},
        Case{{Key::kDown}, "e"},
        // Nothing further down: the focus stays.
        Case{{Key::kDown}, "e"}, Case{{Key::kUp}, "c"}, Case{{Key::kNext, Key::kNext}, "e"},
        Case{{Key::kNext}, "a"}, Case{{Key::kPrevious}, "e"}, Case{{Key::kPrevious}, "d"}}) {
    EXPECT_EQ(Keys(c.keys), c.focus);
  }
  EXPECT_TRUE(clicks.empty());
  Keys({Key::kSubmit});
  EXPECT_EQ(clicks, std::vector<std::string>{"d"});
}

TEST_F(KeyNavigation, TheStepButtonsAtTheEndsOfARowAreStraightBelowAWideControlAbove) {
  //   [  wide  ]
  // <            >
  //   [ lower  ]
  Object& wide = Control("wide", 540, 1300);
  wide.GetComponent<RectTransform>()->layout.size_delta = {500, 100};
  Control("previous", 210, 1150);
  Control("next", 870, 1150);
  Object& lower = Control("lower", 540, 900);
  lower.GetComponent<RectTransform>()->layout.size_delta = {500, 100};
  Keys({Key::kDown});
  ASSERT_EQ(Keys({}), "wide");
  // The wide control spans x 290 to 790 and previous 110 to 310, so they overlap by 20 and count
  // as in line. That puts previous ahead of lower, which is centred but 400 down rather than 150.
  // The control next is just as near; the one created first wins.
  EXPECT_EQ(Keys({Key::kDown}), "previous");
  EXPECT_EQ(Keys({Key::kRight}), "next");
  EXPECT_EQ(Keys({Key::kDown}), "lower");
  EXPECT_EQ(Keys({Key::kUp}), "previous");
  EXPECT_EQ(Keys({Key::kUp}), "wide");
}

TEST_F(KeyNavigation, BackPressesTheFrontWindowsBackControlOrIsLeftToTheApplication) {
  Control("ok", 300, 500);
  Control("cancel", 700, 500);
  world->input().NavigationPress(Key::kBack);
  world.Frames(1);
  EXPECT_TRUE(clicks.empty());
  EXPECT_TRUE(events().back_unanswered());
  world.Frames(1);
  EXPECT_FALSE(events().back_unanswered()) << "for the frame of the press only";

  window->FindChild("cancel")->AddComponent<BackControl>();
  Keys({Key::kBack});
  EXPECT_EQ(clicks, std::vector<std::string>{"cancel"});
  EXPECT_FALSE(events().back_unanswered());
  // A window opened over it has no back control of its own: the key is the application's.
  Object& dialog = Panel("Dialog", canvas);
  Control("yes", 500, 900, &dialog);
  Control("no", 500, 700, &dialog);
  // The front window alone is asked, so cancel behind it gets no second click.
  Keys({Key::kBack});
  EXPECT_EQ(clicks.size(), 1u);
  EXPECT_TRUE(events().back_unanswered());
}

TEST_F(KeyNavigation, AWindowWithOneControlKeepsItsArrowsForSteeringButEnterPressesIt) {
  Control("pause", 900, 1700);
  for (const Key key : {Key::kLeft, Key::kRight, Key::kUp, Key::kNext}) {
    world->input().NavigationPress(key);
    world.Frames(1);
    EXPECT_EQ(events().FocusRing(), nullptr);
  }
  Keys({Key::kSubmit});
  EXPECT_EQ(clicks, std::vector<std::string>{"pause"});
}

TEST_F(KeyNavigation, AFocusedSliderStepsWithLeftAndRightAndUpAndDownLeaveIt) {
  Object& volume = world->CreateObject("volume", window);
  auto& rect = volume.AddComponent<RectTransform>();
  rect.layout.anchor_min = rect.layout.anchor_max = {0, 0};
  rect.layout.anchored_position = {540, 1000};
  rect.layout.size_delta = {800, 40};
  volume.AddComponent<Image>();
  auto& slider = volume.AddComponent<Slider>();
  std::vector<float> values;
  slider.on_value_changed.AddListener(
      [&values](const Value& v) { values.push_back(static_cast<float>(*v.As<double>())); });
  // The listener is already attached, so this call is the first of the four values counted below.
  slider.SetValue(0.5f);
  Control("apply", 540, 600);
  // The first Right shows the ring on the slider and leaves the value alone.
  EXPECT_EQ(Keys({Key::kRight}), "volume");
  EXPECT_FLOAT_EQ(slider.value(), 0.5f);
  // One step is 0.05 on the 0 to 1 range: 0.5 + 0.05 + 0.05 - 0.05 = 0.55. Ten more to the right
  // would come to 1.05, hence the clamp.
  Keys({Key::kRight, Key::kRight, Key::kLeft});
  EXPECT_FLOAT_EQ(slider.value(), 0.55f);
  EXPECT_EQ(values.size(), 4u) << "each step fires the slider's event";
  Keys({Key::kRight, Key::kRight, Key::kRight, Key::kRight, Key::kRight, Key::kRight, Key::kRight,
        Key::kRight, Key::kRight, Key::kRight});
  EXPECT_FLOAT_EQ(slider.value(), 1.0f) << "clamped at the end";
  EXPECT_EQ(Keys({Key::kDown}), "apply");
  slider.interactable = false;
  // Up still reaches the slider when it is locked; what is refused is the step by Right.
  EXPECT_EQ(Keys({Key::kUp, Key::kRight}), "volume") << "a locked slider keeps its value";
  EXPECT_FLOAT_EQ(slider.value(), 1.0f);
}

TEST_F(KeyNavigation, ThePointerHidesTheRingAndTheKeysGoOnFromWhereItWas) {
  Control("a", 300, 1200);
  Control("b", 700, 1200);
  Control("c", 300, 900);
  Keys({Key::kDown});
  ASSERT_NE(events().FocusRing(), nullptr);
  world->input().SetHoverCapable(true);
  world->input().PointerMove({700, 1200});  // over b
  world.Frames(1);
  EXPECT_EQ(events().FocusRing(), nullptr);
  EXPECT_EQ(Keys({Key::kDown}), "b") << "the first key shows the ring on the hovered control";
  // The pointer still rests over b, yet Left moves on to a: a pointer at rest does not pull the
  // focus back.
  EXPECT_EQ(Keys({Key::kLeft}), "a");
}

TEST_F(KeyNavigation, AWindowOpenedInFrontTakesTheFocusAndClosingItGivesItBack) {
  Control("play", 540, 1000);
  Control("settings", 540, 800);
  EXPECT_EQ(Keys({Key::kDown, Key::kDown}), "settings");
  Object& dialog = Panel("Dialog", canvas);
  Control("apply", 300, 500, &dialog);
  Control("cancel", 700, 500, &dialog);
  // No key is sent: the frame itself moves the ring into the new front window.
  world.Frames(1);
  EXPECT_EQ(events().FocusRing()->name(), "apply") << "the front window's first control";
  EXPECT_EQ(Keys({Key::kRight}), "cancel");
  dialog.SetActive(false);
  world.Frames(1);
  EXPECT_EQ(events().FocusRing()->name(), "settings") << "where it was in the window behind";
}

TEST_F(KeyNavigation, ControlsLooseOnTheCanvasAreOneWindowAsAMenusButtonsAre) {
  window->SetActive(false);
  Control("play", 540, 900, canvas);
  Control("settings", 900, 1800, canvas);
  EXPECT_EQ(Keys({Key::kNext}), "play");
  EXPECT_EQ(Keys({Key::kNext}), "settings");
  EXPECT_EQ(Keys({Key::kDown}), "play");
}

TEST_F(KeyNavigation, WhenTheFocusDisappearsTheControlNearestWhereItWasTakesIt) {
  // A switch: two faces in one place, one shown at a time.
  Control("top", 540, 1500);
  Object& on = Control("sound on", 540, 1000);
  Object& off = Control("sound off", 540, 1000);
  off.SetActive(false);
  Control("bottom", 540, 500);
  EXPECT_EQ(Keys({Key::kDown, Key::kDown}), "sound on");
  on.SetActive(false);
  off.SetActive(true);
  // The frame finds the focused control gone and looks around its old place, so sound off wins
  // over top, the window's first control.
  world.Frames(1);
  EXPECT_EQ(events().FocusRing()->name(), "sound off");
  EXPECT_EQ(Keys({Key::kDown}), "bottom");
}

}  // namespace
}  // namespace engine::testing
