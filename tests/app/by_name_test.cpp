/*
 * Checks calling a method and setting a field by class and member name, first on a live slider and
 * then with names that cannot be resolved, where the error text must say which lookup failed.
 */
#include "app/by_name.h"

#include <gtest/gtest.h>

#include "engine/engine_classes.h"
#include "engine/ui/slider.h"
#include "tests/engine/test_world.h"

namespace starbore {
namespace {

TEST(ByName, CallsAndSetsThroughTheBoundNamesAndSaysWhyNot) {
  engine::RegisterEngineClasses();
  engine::testing::TestWorld world;
  // The hidden slider is created first, so a lookup that took the first slider without testing for
  // activity would pick it and fail the test.
  engine::Object& inactive = world->CreateObject("Hidden");
  inactive.AddComponent<engine::Slider>();
  inactive.SetActive(false);
  auto& slider = world->CreateObject("Shown").AddComponent<engine::Slider>();

  std::string error;
  const engine::Value half[] = {engine::Value(0.5f)};
  ASSERT_TRUE(CallByName(world.world(), "Slider", "SetValue", half, error)) << error;
  EXPECT_FLOAT_EQ(slider.value(), 0.5f) << "the active one, not the hidden one";
  ASSERT_TRUE(SetByName(world.world(), "Slider", "max_value", engine::Value(4.0f), error)) << error;
  EXPECT_FLOAT_EQ(slider.max_value, 4);

  // Each row breaks a different lookup: the class, the method, and an active object, since this
  // world holds no button.
  const struct {
    const char* class_name;
    const char* member;
    const char* says;
  } failures[] = {{"Nonesuch", "SetValue", "no class"},
                  {"Slider", "Frobnicate", "no method"},
                  {"Button", "Press", "no active"}};
  for (const auto& f : failures) {
    // Cleared for each row, so that a message left by the row before cannot satisfy the search.
    error.clear();
    EXPECT_FALSE(CallByName(world.world(), f.class_name, f.member, half, error));
    EXPECT_NE(error.find(f.says), std::string::npos) << error;
  }
  EXPECT_FALSE(SetByName(world.world(), "Slider", "nonesuch", engine::Value(1), error));
  EXPECT_NE(error.find("no field"), std::string::npos) << error;
}

}  // namespace
}  // namespace starbore
