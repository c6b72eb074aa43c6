#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine_classes.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_events.h"
#include "tests/engine/core/recorder.h"
#include "tests/engine/test_world.h"

namespace engine::testing {
namespace {

struct Ui : ::testing::Test {
  void SetUp() override {
    RegisterEngineClasses();
    // Bindings name their class and method as text, so the test's own Recorder is registered
    // beside the engine's classes.
    ClassRegistry::Add(Recorder::StaticClass());
    world->screen().SetSize(540, 960);  // half the reference: scale 0.5
    canvas = &world->CreateObject("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    target = &world->CreateObject("Target");
    recorder = &target->AddComponent<Recorder>();
  }
  // A 200 x 100 element centred at canvas point (cx, cy).
  Object& Element(const char* name, float cx, float cy, Object* parent = nullptr) {
    Object& o = world->CreateObject(name, parent ? parent : canvas);
    auto& rect = o.AddComponent<RectTransform>();
    // With both anchors on the parent's lower left corner, anchored_position is measured from that
    // corner and size_delta is the whole size, as the anchor span adds nothing.
    rect.layout.anchor_min = rect.layout.anchor_max = {0, 0};
    rect.layout.anchored_position = {cx, cy};
    rect.layout.size_delta = {200, 100};
    o.AddComponent<Image>();
    return o;
  }
  // Takes screen pixels, not canvas points. Press and release get a frame each, so the UI sees two
  // separate changes.
  void Click(Vec2 screen) {
    world->input().PointerDown(screen);
    world.Frames(1);
    world->input().PointerUp(screen);
    world.Frames(1);
  }

  TestWorld world;
  Object* canvas = nullptr;
  Object* target = nullptr;
  Recorder* recorder = nullptr;
};

// The centre (540, 960) halves to (270, 480) and the size to 100 x 50, so x = 270 - 50 = 220 and y
// = 480 - 25 = 455.
TEST_F(Ui, LayoutFollowsTheCanvasScale) {
  Object& e = Element("e", 540, 960);
  const Rect r = e.GetComponent<RectTransform>()->ScreenRect();
  EXPECT_FLOAT_EQ(r.x, 220);
  EXPECT_FLOAT_EQ(r.y, 455);
  EXPECT_FLOAT_EQ(r.width, 100);
  EXPECT_FLOAT_EQ(r.height, 50);
}

// Both elements cover the same pixels. The later sibling takes the press alone; it is not handed
// on to the button underneath.
TEST_F(Ui, ClickOnAButtonRunsItsBoundActionsAndTheTopmostElementTakesThePress) {
  Object& below = Element("below", 540, 960);
  below.AddComponent<Button>().on_click.bindings.push_back({target, "Recorder", "Ping", {}});
  Object& above = Element("above", 540, 960);
  int above_clicks = 0;
  above.AddComponent<Button>().on_click.AddListener([&](const Value&) { ++above_clicks; });
  Click({270, 480});
  EXPECT_EQ(above_clicks, 1);
  EXPECT_EQ(recorder->calls, 0);

  above.GetComponent<Image>()->raycast_target = false;  // presses pass through now
  Click({270, 480});
  EXPECT_EQ(recorder->calls, 1);
  Click({10, 10});  // outside every element
  EXPECT_EQ(recorder->calls, 1);
}

// The press lands on the button but the release at (10, 10) is outside its pixels, x 220..320 and
// y 455..505. A click needs both on the same element.
TEST_F(Ui, PressReleasedElsewhereIsNoClick) {
  Object& b = Element("b", 540, 960);
  int clicks = 0;
  b.AddComponent<Button>().on_click.AddListener([&](const Value&) { ++clicks; });
  world->input().PointerDown({270, 480});
  world.Frames(1);
  world->input().PointerUp({10, 10});
  world.Frames(1);
  EXPECT_EQ(clicks, 0);
}

TEST_F(Ui, ABindingToAMissingMethodIsLoggedAndTheOthersStillRun) {
  Object& b = Element("b", 540, 960);
  auto& button = b.AddComponent<Button>();
  button.on_click.bindings.push_back({target, "Recorder", "Nope", {}});
  button.on_click.bindings.push_back({target, "Recorder", "Ping", {}});
  // Press runs the actions directly, with no pointer or frame. The failing binding comes first in
  // the list, so the count of 1 shows that the run went on past it.
  button.Press();
  EXPECT_EQ(recorder->calls, 1);
  ASSERT_EQ(world.log().size(), 1u);
  EXPECT_NE(world.log()[0].find("Nope"), std::string::npos);
}

// The default range ends at 1, so 7 is stored as 1, and 3.4 rounds to 3 once whole numbers are on.
// The repeated 0.25 and the silent 0.5 add no entry to the list, nor does changing the limits.
TEST_F(Ui, SliderClampsRoundsAndFiresOnlyOnChange) {
  Object& s = Element("s", 540, 960);
  auto& slider = s.AddComponent<Slider>();
  std::vector<float> seen;
  slider.on_value_changed.AddListener(
      [&](const Value& v) { seen.push_back(float(*v.As<double>())); });
  slider.SetValue(0.25f);
  slider.SetValue(0.25f);
  slider.SetValue(7);
  slider.SetValueWithoutNotify(0.5f);
  slider.whole_numbers = true;
  slider.max_value = 10;
  slider.SetValue(3.4f);
  EXPECT_EQ(seen, (std::vector<float>{0.25f, 1.0f, 3.0f}));
  // Dragging to the right edge of the element sets the maximum.
  world->input().PointerDown({319, 480});
  world.Frames(1);
  EXPECT_FLOAT_EQ(slider.value(), 10);
}

TEST_F(Ui, AHeldSliderFollowsThePointerOffItsElementTooUntilReleased) {
  // 100 screen pixels wide, from x 220 to 320.
  Object& s = Element("s", 540, 960);
  auto& slider = s.AddComponent<Slider>();
  world->input().PointerDown({300, 480});
  world.Frames(1);
  EXPECT_FLOAT_EQ(slider.value(), 0.8f);
  world->input().PointerMove({245, 480});
  world.Frames(1);
  EXPECT_FLOAT_EQ(slider.value(), 0.25f);
  world->input().PointerMove({100, 700});
  world.Frames(1);
  EXPECT_FLOAT_EQ(slider.value(), 0) << "off the element, the held press still drags";
  world->input().PointerUp({100, 700});
  world.Frames(1);
  world->input().PointerMove({300, 480});
  world.Frames(1);
  EXPECT_FLOAT_EQ(slider.value(), 0) << "released, the pointer moves over it freely";
  // A press that went down elsewhere drags nothing over the slider.
  world->input().PointerDown({100, 100});
  world.Frames(1);
  world->input().PointerMove({300, 480});
  world.Frames(1);
  EXPECT_FLOAT_EQ(slider.value(), 0);
}

TEST_F(Ui, HitTestFindsTheElementUnderThePointInScreenPixels) {
  Object& e = Element("e", 540, 960);
  EXPECT_EQ(world->ui_events().HitTest({270, 480}), &e);
  EXPECT_EQ(world->ui_events().HitTest({5, 5}), nullptr);
  // An inactive element can't be hit, and the change shows without a frame in between.
  e.SetActive(false);
  EXPECT_EQ(world->ui_events().HitTest({270, 480}), nullptr);
}

TEST_F(Ui, HitTestAgreesWithEveryElementsScreenRectThroughNestingAndScale) {
  // Nested anchors, a scaled parent, an element whose parent has no rectangle, and a nested
  // canvas of its own scale: the hit test lays rectangles out from the top down and must find
  // what ScreenRect reports for each.
  Object& panel = Element("panel", 540, 960);
  // Scaled by 1.25 and 0.8, the 800 x 1200 panel covers 1000 x 960 canvas points, or 500 x 480
  // pixels. Unequal factors expose a mix-up of the axes.
  panel.GetComponent<RectTransform>()->layout.size_delta = {800, 1200};
  panel.node().SetLocalScale({1.25f, 0.8f, 1});
  Object& inner = Element("inner", 300, 700, &panel);
  // Now stretched over half the panel's width and its full height, so size_delta adds to the span:
  // 400 + 200 = 600 wide and 1200 + 100 = 1300 high, larger than the panel in height.
  inner.GetComponent<RectTransform>()->layout.anchor_max = {0.5f, 1};
  Object& holder = world->CreateObject("holder", &inner);
  Object& loose = Element("loose", 150, 150, &holder);
  Object& sub = world->CreateObject("sub", &panel);
  sub.AddComponent<RectTransform>();
  sub.AddComponent<Canvas>();
  Object& in_sub = Element("in_sub", 900, 300, &sub);

  // Parents come before children and earlier siblings before later ones. An element added to the
  // tree must take its matching place here, since the loop below lets the last match win.
  std::vector<Object*> elements{&panel, &inner, &loose, &in_sub};
  for (float x = 0; x <= 540; x += 9) {
    for (float y = 0; y <= 960; y += 9) {
      Object* expected = nullptr;
      for (Object* e : elements) {  // tree order: the last one found is on top
        if (e->GetComponent<RectTransform>()->ScreenRect().Contains({x, y}))
          expected = e;
      }
      ASSERT_EQ(world->ui_events().HitTest({x, y}), expected) << "at " << x << ", " << y;
    }
  }
}

TEST_F(Ui, AScaledParentScalesWhatIsInItAboutItsPivot) {
  // A window 800 x 1200 centred at (540, 960), scaled by half: a 200 x 100 child placed with its
  // centre 300 right of and 400 above the window's bottom-left corner lands half as far from
  // the window's centre, half its size.
  Object& window = Element("window", 540, 960);
  window.GetComponent<RectTransform>()->layout.size_delta = {800, 1200};
  window.node().SetLocalScale({0.5f, 0.5f, 1});
  Object& child = Element("child", 300, 400, &window);
  const Rect r = child.GetComponent<RectTransform>()->CanvasRect();
  // Unscaled, the child's centre would be at (140 + 300, 360 + 400) = (440, 760).
  EXPECT_FLOAT_EQ(r.Centre().x, 540 + (440 - 540) * 0.5f);
  EXPECT_FLOAT_EQ(r.Centre().y, 960 + (760 - 960) * 0.5f);
  EXPECT_FLOAT_EQ(r.width, 100);
  EXPECT_FLOAT_EQ(r.height, 50);
}

TEST_F(Ui, MinimisedWindowLaysOutNothingAndHitsNothing) {
  Element("e", 540, 960);
  world->screen().SetSize(540, 0);
  EXPECT_EQ(world->ui_events().HitTest({270, 0}), nullptr);
  // Nothing is checked afterwards: the test passes if frames complete with a screen height of
  // zero.
  world.Frames(2);
}

TEST_F(Ui, AKeyPressWorksTheHoveredControlElseTheFrontmostWindowsFirstControl) {
  std::vector<std::string> clicks;
  // The listener keeps the name as a pointer, so callers must pass string literals, which outlive
  // it.
  const auto button = [&](const char* name, float cx, float cy, Object* parent) -> Object& {
    Object& o = Element(name, cx, cy, parent);
    o.AddComponent<Button>().on_click.AddListener(
        [&clicks, name](const Value&) { clicks.push_back(name); });
    return o;
  };
  // Created before the window and so behind it. It gets the focus only when the window offers no
  // usable control or the pointer is over it.
  Object& hud = button("hud", 100, 200, nullptr);
  Object& window = Element("window", 540, 960);
  window.GetComponent<RectTransform>()->layout.size_delta = {1000, 600};
  Object& main_action = button("main", 300, 300, &window);
  button("other", 700, 300, &window);
  UiEvents& events = world->ui_events();
  EXPECT_EQ(events.FocusedControl(), &main_action) << "the window in front, its first control";
  EXPECT_TRUE(events.PressFocused());
  EXPECT_EQ(clicks, std::vector<std::string>{"main"});

  // Controls that would not take a click are passed over.
  main_action.GetComponent<Button>()->interactable = false;
  EXPECT_EQ(events.FocusedControl()->name(), "other");
  window.SetActive(false);
  EXPECT_EQ(events.FocusedControl(), &hud);
  // Full transparency rules a control out too. The window is still inactive, so nothing is left to
  // press and PressFocused returns false.
  hud.GetComponent<Image>()->color.a = 0;
  EXPECT_FALSE(events.PressFocused());
  hud.GetComponent<Image>()->color.a = 1;
  window.SetActive(true);

  // The mouse over a control focuses it; over a plain panel it does not.
  world->input().SetHoverCapable(true);
  // Pixel (50, 100) is canvas point (100, 200), the centre of "hud".
  world->input().PointerMove({50, 100});  // over "hud"
  world.Frames(1);
  EXPECT_EQ(events.FocusedControl(), &hud);
  world->input().PointerMove({270, 330});  // the window's panel, no control
  world.Frames(1);
  // Focus falls back to the window's first usable control. "main" is still not interactable, so
  // that is "other".
  EXPECT_EQ(events.FocusedControl()->name(), "other");
}

}  // namespace
}  // namespace engine::testing
