/*
 * Drives an Animator through its states frame by frame in a small test world and checks the alpha,
 * scale and position its tracks write to Image colors and scene nodes. States and transitions are
 * filled in by hand, then Play or SetBool picks one, and world.Frames advances it. The expected
 * values rest on 60 frames to the second, so 30 frames are half of a one-second state.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "tests/engine/test_world.h"

namespace engine::testing {
namespace {

TEST(Animator, PlayRestartsTheStateAndMovesItsTracks) {
  TestWorld world;
  Object& overlay = world->CreateObject("overlay");
  auto& image = overlay.AddComponent<Image>();
  auto& anim = overlay.AddComponent<Animator>();
  anim.states.push_back({"Show", 1.0f, false, {{"", AnimatedProperty::kAlpha, {{0, 0}, {1, 1}}}}});
  anim.states.push_back({"Hide", 1.0f, false, {{"", AnimatedProperty::kAlpha, {{0, 1}, {1, 0}}}}});
  world.Frames(1);
  EXPECT_EQ(anim.current_state(), nullptr);
  anim.Play("Show");
  world.Frames(30);
  EXPECT_NEAR(image.color.a, 0.5f, 0.02f);
  EXPECT_NEAR(anim.normalized_time(), 0.5f, 0.02f);
  // Play applies the first key at once: alpha is 0 again before another frame runs.
  anim.Play("Show");
  EXPECT_FLOAT_EQ(image.color.a, 0);
  // 90 frames are 1.5 seconds of a one-second state that does not loop, so it holds its last key
  // and normalized time stays at 1.
  world.Frames(90);
  EXPECT_FLOAT_EQ(image.color.a, 1);
  EXPECT_FLOAT_EQ(anim.normalized_time(), 1);
  EXPECT_EQ(anim.plays(), 2);
  // An unknown name keeps the current state and writes one log entry.
  anim.Play("Nope");
  EXPECT_EQ(anim.current_state()->name, "Show");
  EXPECT_EQ(world.log().size(), 1u);
}

// A window hidden by a state and shown again later must look as it was made.
TEST(Animator, DeactivatingPutsBackWhatTheStatesMovedAndStopsTheState) {
  TestWorld world;
  Object& window = world->CreateObject("window");
  auto& panel = window.AddComponent<Image>();
  // 0.7 is on no key of any track, so finding it again later proves it was restored, not animated.
  panel.color.a = 0.7f;
  Object& icon = world->CreateObject("icon", &window);
  icon.node().SetLocalPosition({5, 6, 0});
  auto& anim = window.AddComponent<Animator>();
  anim.states.push_back(
      {"Hide", 0.5f, false, {{"", AnimatedProperty::kAlpha, {{0, 1}, {0.5f, 0}}}}});
  anim.states.push_back({"Drop",
                         0.5f,
                         false,
                         {{"icon", AnimatedProperty::kScale, {{0, 1}, {0.5f, 0}}},
                          {"icon", AnimatedProperty::kPositionY, {{0, 6}, {0.5f, -100}}}}});
  world.Frames(1);
  // Two states run in turn over different properties, so the restore must also cover what the
  // earlier one moved.
  anim.Play("Drop");
  world.Frames(60);
  anim.Play("Hide");
  world.Frames(60);
  ASSERT_FLOAT_EQ(panel.color.a, 0);
  ASSERT_FLOAT_EQ(icon.node().local_scale().x, 0);
  ASSERT_FLOAT_EQ(icon.node().local_position().y, -100);

  window.SetActive(false);
  window.SetActive(true);
  // These frames would move the values again if Hide were still running; it stays the current
  // state, but stopped.
  world.Frames(10);
  EXPECT_FLOAT_EQ(panel.color.a, 0.7f);
  EXPECT_FLOAT_EQ(icon.node().local_scale().x, 1);
  EXPECT_FLOAT_EQ(icon.node().local_position().y, 6);
  EXPECT_FLOAT_EQ(icon.node().local_position().x, 5);
  EXPECT_EQ(anim.current_state()->name, "Hide");
  EXPECT_EQ(anim.plays(), 2);

  anim.Play("Hide");
  world.Frames(60);
  EXPECT_FLOAT_EQ(panel.color.a, 0);
}

TEST(Animator, BooleanParametersReadBackAndDefaultToFalse) {
  TestWorld world;
  auto& anim = world->CreateObject("a").AddComponent<Animator>();
  EXPECT_FALSE(anim.GetBool("Selection"));
  anim.SetBool("Selection", true);
  EXPECT_TRUE(anim.GetBool("Selection"));
  anim.SetBool("Selection", false);
  EXPECT_FALSE(anim.GetBool("Selection"));
  EXPECT_EQ(anim.parameters().size(), 1u);
}

// A button's highlight: its "Selection" parameter plays the grow and shrink states, and each
// starts from wherever the last one left the scale.
TEST(Animator, ParameterChangesPlayTheirStatesFromTheCurrentValue) {
  TestWorld world;
  Object& button = world->CreateObject("button");
  auto& anim = button.AddComponent<Animator>();
  // The last field makes the track start from the present value: growing 1 to 1.5 for half its
  // time gives 1.25, and shrinking from there to 1 gives 1.125 at half time.
  AnimationTrack grow{"", AnimatedProperty::kScale, {{0, 1}, {0.5f, 1.5f}}, true};
  AnimationTrack shrink{"", AnimatedProperty::kScale, {{0, 1.5f}, {0.5f, 1}}, true};
  anim.states.push_back({"Highlighted", 0.5f, false, {grow}});
  anim.states.push_back({"Normal", 0.5f, false, {shrink}});
  anim.transitions = {{"Selection", true, "Highlighted"}, {"Selection", false, "Normal"}};
  const auto scale = [&] { return button.node().local_scale().x; };
  anim.SetBool("Selection", false);
  EXPECT_EQ(anim.plays(), 0) << "no change from the default, no state";
  anim.SetBool("Selection", true);
  world.Frames(15);  // a quarter second: half-way
  EXPECT_NEAR(scale(), 1.25f, 0.02f);
  anim.SetBool("Selection", true);
  EXPECT_EQ(anim.plays(), 1) << "setting the same value again plays nothing";
  anim.SetBool("Selection", false);
  EXPECT_NEAR(scale(), 1.25f, 0.02f) << "the shrink starts where the grow got to";
  world.Frames(15);
  EXPECT_NEAR(scale(), 1.125f, 0.02f);
  world.Frames(30);
  EXPECT_FLOAT_EQ(scale(), 1);
  EXPECT_EQ(anim.current_state()->name, "Normal");
}

}  // namespace
}  // namespace engine::testing
