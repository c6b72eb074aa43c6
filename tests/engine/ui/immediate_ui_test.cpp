/*
 * Runs an immediate-mode panel through repeated passes and checks its rows, ids and input
 * handling. Panel::Pass rebuilds the control list between Begin and End, while Use and PressAt
 * queue input by control id that the next pass hands to the matching control. Tests therefore
 * queue first, run a pass, then read what the controls returned or wrote. Pointer hits are judged
 * against the rectangles of the last pass, so the fixture runs one before each test body. Later
 * tests cover allocations, horizontal rows, dragging and the layout chosen for a screen.
 */
#include "engine/ui/immediate_ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/input.h"
#include "tests/support/allocation_counter.h"

namespace engine {
namespace {

// y grows upwards and rows go down from the top-left corner: the first is at 500 - 20 = 480, the
// next at 480 - 5 - 20 = 455. A group moves its rows 16 right and, unless given a width, narrows
// them by as much, to 284.
constexpr ImmediateUiLayout kLayout{{10, 500}, 300, 20, 5, 16};

// A tuning panel as game code would write it; records what each control returned.
struct Panel {
  bool show_header = false;
  float speed = 2.0f;
  float volume = 0.5f;
  bool god_mode = false;
  bool reset = false;
  bool group_reset = false;
  bool last_reset = false;
  bool speed_changed = false;
  bool god_changed = false;

  // Each call overwrites the flags of the one before, so a press shows for one pass only. The
  // three buttons share the label Reset, which leaves the ids to tell them apart.
  void Pass(ImmediateUi& ui) {
    ui.Begin();
    if (show_header)
      ui.Label("Debug build");
    ui.Label("Tuning");
    reset = ui.Button("Reset");
    speed_changed = ui.Slider("Speed", speed, 0.0f, 10.0f);
    god_changed = ui.Toggle("God mode", god_mode);
    ui.BeginVertical();
    group_reset = ui.Button("Reset");
    ui.Slider("Volume", volume, 1.0f, 0.0f);
    ui.EndVertical();
    ui.Space(10);
    last_reset = ui.Button("Reset");
    ui.End();
  }
};

class ImmediateUiTest : public testing::Test {
 protected:
  ImmediateUiTest() { panel_.Pass(ui_); }

  // The n-th control (0-based) with this label in the last pass.
  ControlId Id(const std::string& label, int n = 0) const {
    // n drops only on a label match, as && skips n-- otherwise; with n = 1 the first Reset is
    // passed over and the second returned.
    for (const Control& control : ui_.Controls()) {
      if (control.label == label && n-- == 0)
        return control.id;
    }
    ADD_FAILURE() << "no control " << label;
    return 0;
  }

  ImmediateUi ui_{kLayout};
  Panel panel_;
};

TEST_F(ImmediateUiTest, ListsControlsTopToBottomWithIndentedGroups) {
  struct Row {
    const char* kind;
    const char* label;
    float value;
    Rect rect;
  };
  const Row rows[] = {
      {"label", "Tuning", 0, {10, 480, 300, 20}}, {"button", "Reset", 0, {10, 455, 300, 20}},
      {"slider", "Speed", 2, {10, 430, 300, 20}}, {"toggle", "God mode", 0, {10, 405, 300, 20}},
      {"button", "Reset", 0, {26, 380, 284, 20}}, {"slider", "Volume", 0.5f, {26, 355, 284, 20}},
      {"button", "Reset", 0, {10, 320, 300, 20}},  // after 5 gap + 10 space
  };
  const auto controls = ui_.Controls();
  ASSERT_EQ(controls.size(), std::size(rows));
  for (std::size_t i = 0; i < controls.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ControlKindName(controls[i].kind), rows[i].kind);
    EXPECT_EQ(controls[i].label, rows[i].label);
    EXPECT_EQ(controls[i].value, rows[i].value);
    EXPECT_EQ(controls[i].rect, rows[i].rect);
  }
  EXPECT_EQ(controls[2].min, 0.0f);
  EXPECT_EQ(controls[2].max, 10.0f);
  EXPECT_EQ(controls[5].min, 0.0f);  // given reversed
  EXPECT_EQ(controls[5].max, 1.0f);
}

TEST_F(ImmediateUiTest, IdsAreUniqueAndStableAcrossPasses) {
  std::vector<ControlId> first;
  for (const Control& control : ui_.Controls())
    first.push_back(control.id);
  EXPECT_EQ(std::set<ControlId>(first.begin(), first.end()).size(), first.size());

  panel_.Pass(ui_);
  std::vector<ControlId> second;
  for (const Control& control : ui_.Controls())
    second.push_back(control.id);
  EXPECT_EQ(second, first);

  // A control appearing above the others leaves their ids alone.
  panel_.show_header = true;
  panel_.Pass(ui_);
  std::vector<ControlId> with_header;
  for (const Control& control : ui_.Controls())
    with_header.push_back(control.id);
  ASSERT_EQ(with_header.size(), first.size() + 1);
  EXPECT_EQ(std::vector<ControlId>(with_header.begin() + 1, with_header.end()), first);
}

TEST_F(ImmediateUiTest, ButtonPressArrivesInTheNextPassExactlyOnce) {
  ui_.Use(Id("Reset", 1));
  EXPECT_FALSE(panel_.group_reset);
  panel_.Pass(ui_);
  EXPECT_TRUE(panel_.group_reset);
  EXPECT_FALSE(panel_.reset);
  EXPECT_FALSE(panel_.last_reset);
  panel_.Pass(ui_);
  EXPECT_FALSE(panel_.group_reset);
}

TEST_F(ImmediateUiTest, InputQueuedDuringAPassWaitsForTheNext) {
  const ControlId reset = Id("Reset");
  ui_.Begin();
  // The press comes after Begin, so the button drawn in this same pass does not see it, and End
  // keeps it for the next.
  ui_.Use(reset);
  EXPECT_FALSE(ui_.Button("Reset"));
  ui_.End();
  panel_.Pass(ui_);
  EXPECT_TRUE(panel_.reset);
}

TEST_F(ImmediateUiTest, SliderTakesQueuedValueClampedToRange) {
  const ControlId speed = Id("Speed");
  // The steps build on each other from 2: 7.5 is a change, 7.5 again is not, 50 stops at 10 and -3
  // at 0.
  const struct {
    float input;
    float value;
    bool changed;
  } steps[] = {{7.5f, 7.5f, true}, {7.5f, 7.5f, false}, {50.0f, 10.0f, true}, {-3.0f, 0.0f, true}};
  for (const auto& step : steps) {
    ui_.Use(speed, step.input);
    panel_.Pass(ui_);
    EXPECT_EQ(panel_.speed, step.value) << step.input;
    EXPECT_EQ(panel_.speed_changed, step.changed) << step.input;
    EXPECT_EQ(ui_.Find("Speed")->value, step.value);
  }
  panel_.Pass(ui_);
  EXPECT_FALSE(panel_.speed_changed);

  ui_.Use(speed, 1.0f);
  ui_.Use(speed, 4.0f);  // the last input wins
  ui_.Use(speed, std::nanf(""));
  ui_.Use(speed);  // a press carries no value for a slider
  // All four inputs reach the same pass. The NaN and the bare press are passed over instead of
  // cancelling the 4 queued before them.
  panel_.Pass(ui_);
  EXPECT_EQ(panel_.speed, 4.0f);
}

TEST_F(ImmediateUiTest, ToggleTakesValueOrFlipsOnPress) {
  const ControlId god = Id("God mode");
  // The steps run in order from off: 1 turns it on, 2 also counts as on so nothing changes, two
  // presses flip it off and on, 0 turns it off.
  const struct {
    bool press;
    float input;
    bool value;
    bool changed;
  } steps[] = {{false, 1.0f, true, true},
               {false, 2.0f, true, false},
               {true, 0.0f, false, true},
               {true, 0.0f, true, true},
               {false, 0.0f, false, true}};
  for (const auto& step : steps) {
    step.press ? ui_.Use(god) : ui_.Use(god, step.input);
    panel_.Pass(ui_);
    EXPECT_EQ(panel_.god_mode, step.value);
    EXPECT_EQ(panel_.god_changed, step.changed);
    EXPECT_EQ(ui_.Find("God mode")->value, step.value ? 1.0f : 0.0f);
  }
}

TEST_F(ImmediateUiTest, UnknownIdsAndInputForAbsentControlsAreDropped) {
  ui_.Use(12345);
  ui_.Use(67890, 3.0f);
  panel_.Pass(ui_);
  EXPECT_FALSE(panel_.reset || panel_.group_reset || panel_.last_reset);
  EXPECT_EQ(panel_.speed, 2.0f);

  // The button is missing from the pass its press was meant for, so the press does not linger.
  const ControlId reset = Id("Reset");
  ui_.Use(reset);
  ui_.Begin();
  ui_.End();
  panel_.Pass(ui_);
  EXPECT_FALSE(panel_.reset);
}

TEST_F(ImmediateUiTest, PointerPressHitsTheControlUnderIt) {
  EXPECT_EQ(ui_.PressAt({100, 465}), Id("Reset"));
  // A quarter of the way along a 300 wide row, on a 0 to 10 slider, is 2.5; the pass below applies
  // it.
  EXPECT_EQ(ui_.PressAt({10 + 300 * 0.25f, 440}), Id("Speed"));
  EXPECT_EQ(ui_.PressAt({26, 415}), Id("God mode"));
  // The row starts at 26 and is 284 wide, so x 309 is 283 / 284 along it.
  EXPECT_EQ(ui_.PressAt({309, 370}), Id("Volume"));
  EXPECT_EQ(ui_.PressAt({100, 490}), std::nullopt);  // label
  EXPECT_EQ(ui_.PressAt({100, 477}), std::nullopt);  // gap between rows
  EXPECT_EQ(ui_.PressAt({20, 390}), std::nullopt);   // indent left of a grouped row
  EXPECT_EQ(ui_.PressAt({310, 465}), std::nullopt);  // right edge is outside
  panel_.Pass(ui_);
  EXPECT_TRUE(panel_.reset);
  EXPECT_FLOAT_EQ(panel_.speed, 2.5f);
  EXPECT_TRUE(panel_.god_mode);
  EXPECT_NEAR(panel_.volume, 283.0f / 284.0f, 1e-6f);
}

TEST_F(ImmediateUiTest, UnbalancedGroupsDoNotLeakIntoTheNextPass) {
  ui_.Begin();
  // With no group open this does nothing; if it counted as -1, the two groups opened next would
  // indent by 16 instead of 32.
  ui_.EndVertical();
  ui_.BeginVertical();
  ui_.BeginVertical();
  ui_.Label("deep");
  ui_.End();
  EXPECT_EQ(ui_.Controls()[0].rect.x, 10.0f + 2 * 16.0f);

  panel_.Pass(ui_);
  EXPECT_EQ(ui_.Find("Tuning")->rect.x, 10.0f);
}

TEST_F(ImmediateUiTest, SteadyStatePassesDoNotAllocate) {
  const ControlId reset = Id("Reset");
  const ControlId speed = Id("Speed");
  const auto frame = [&](int i) {
    ui_.Use(reset);
    ui_.Use(speed, static_cast<float>(i % 10));
    ui_.PressAt({100, 415});
    panel_.Pass(ui_);
  };
  const std::size_t cold = test_support::AllocationCount();
  // Three frames let the buffers reach the size they need, so the hundred after them can reuse it.
  for (int i = 0; i < 3; ++i)
    frame(i);
  const std::size_t before = test_support::AllocationCount();
  EXPECT_GT(before, cold);  // the counter is live: warming the input queues allocates
  for (int i = 0; i < 100; ++i)
    frame(i);
  EXPECT_EQ(test_support::AllocationCount(), before);
  EXPECT_TRUE(panel_.reset);
}

TEST_F(ImmediateUiTest, RowsLinesAndNarrowGroupsLayOutAsAsked) {
  ui_.Begin();
  ui_.Label("two\nlines");
  ui_.BeginHorizontal();
  ui_.Button("Back");
  ui_.Button("Next");
  ui_.EndHorizontal();
  ui_.BeginVertical(100);
  ui_.Label("narrow");
  ui_.EndVertical();
  ui_.Space(10);
  ui_.Label("after");
  ui_.End();
  // The first label is 2 * 20 + 5 = 45 high. The two buttons share the 300 less one gap, (300 - 5)
  // / 2 = 147.5 each, with the second at 10 + 147.5 + 5 = 162.5. The last label is at 405 - 5 - 20
  // - 10 = 370.
  const auto c = ui_.Controls();
  ASSERT_EQ(c.size(), 5u);
  EXPECT_EQ(c[0].rect, (Rect{10, 455, 300, 45})) << "two rows and the gap between";
  EXPECT_EQ(c[1].rect, (Rect{10, 430, 147.5f, 20}));
  EXPECT_EQ(c[2].rect, (Rect{162.5f, 430, 147.5f, 20}));
  EXPECT_EQ(c[3].rect, (Rect{26, 405, 100, 20}));
  EXPECT_EQ(c[4].rect, (Rect{10, 370, 300, 20}));
  EXPECT_NE(c[1].id, c[2].id);
}

TEST_F(ImmediateUiTest, APressOnTheThePanelKeepsThePointerAndASliderFollowsItUntilRelease) {
  Input input;
  // TakePointer has to come after Sample, which makes the event current, and before Pass, which
  // then hands the slider its new value in the same frame. The result tells whether the panel
  // claimed the pointer.
  const auto frame = [&](auto event) {
    event();
    input.Sample();
    const bool taken = ui_.TakePointer(input);
    panel_.Pass(ui_);
    return taken;
  };
  EXPECT_FALSE(frame([&] { input.PointerDown({5, 5}); })) << "not on the panel";
  EXPECT_FALSE(frame([&] { input.PointerUp({5, 5}); }));
  EXPECT_TRUE(frame([&] { input.PointerDown({10 + 300 * 0.5f, 440}); }));
  EXPECT_FLOAT_EQ(panel_.speed, 5);
  EXPECT_TRUE(frame([&] {
    input.PointerMove({10 + 300 * 0.9f, 600});
  })) << "held, even off the panel";
  EXPECT_FLOAT_EQ(panel_.speed, 9);
  EXPECT_TRUE(frame([&] { input.PointerUp({10 + 300 * 0.9f, 600}); }));
  EXPECT_FALSE(frame([&] { input.PointerMove({10 + 300 * 0.2f, 440}); }));
  EXPECT_FLOAT_EQ(panel_.speed, 9) << "released: moving over it changes nothing";
}

TEST(ImmediateUiLayout, ThePanelGrowsWithTheScreenButNotPastItsShorterSide) {
  // The units fit the smaller of width / 540 and height / 960: 1920 x 1080 gives min(3.56, 1.125)
  // = 1.125. On 200 x 400 that would be 0.37, and the unit stops at 0.75.
  const ImmediateUiLayout small = ImmediateUiLayout::ForScreen(540, 960);
  const ImmediateUiLayout tall = ImmediateUiLayout::ForScreen(1080, 1920);
  const ImmediateUiLayout wide = ImmediateUiLayout::ForScreen(1920, 1080);
  EXPECT_EQ(small.unit, 1);
  EXPECT_EQ(tall.unit, 2);
  EXPECT_EQ(wide.unit, 1.125f);
  EXPECT_EQ(tall.row_height, 2 * small.row_height);
  EXPECT_EQ(tall.top_left.y, 1920 - 16);
  EXPECT_EQ(ImmediateUiLayout::ForScreen(200, 400).unit, 0.75f);
  EXPECT_LE(ImmediateUiLayout::ForScreen(200, 400).width, 200 - 12);
}

}  // namespace
}  // namespace engine
