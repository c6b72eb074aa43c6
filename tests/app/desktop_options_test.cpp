/*
 * Checks how command line arguments become DesktopOptions: the values read, the defaults, and the
 * refusals with their messages. Parse puts a plain list into the form of argc and argv, and a
 * refusal is an empty optional with the reason in `error`. The cases share one `error`, so it is
 * cleared where the test must see a new message.
 */
#include "app/desktop_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace starbore {
namespace {

// Takes the list by value so that the program's name can go in front, where argv has it.
std::optional<DesktopOptions> Parse(std::vector<const char*> args, std::string& error) {
  args.insert(args.begin(), "starbore");
  return ParseDesktopOptions(static_cast<int>(args.size()), args.data(), error);
}

TEST(DesktopOptions, ReadsEveryOptionAndRefusesWhatItDoesNotKnow) {
  std::string error;
  auto options = Parse(
      {"--screenshot", "out.png", "--scene", "Game", "--seconds", "5", "--seed", "7", "--pref",
       "Audio=1", "--pref", "Name=a=b", "--size", "360x640", "--tuning", "--time-scale", "0"},
      error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->screenshot, "out.png");
  EXPECT_EQ(options->scene, "Game");
  EXPECT_DOUBLE_EQ(options->seconds, 5);
  EXPECT_EQ(options->seed, 7u);
  EXPECT_EQ(options->width, 360);
  EXPECT_EQ(options->height, 640);
  ASSERT_EQ(options->prefs.size(), 2u);
  // The split is at the first equals sign: Name=a=b gives the name Name and the value a=b.
  EXPECT_EQ(options->prefs[1], (std::pair<std::string, std::string>{"Name", "a=b"}));
  EXPECT_TRUE(options->tuning);
  EXPECT_EQ(options->time_scale, 0);
  EXPECT_TRUE(options->unattended());

  // A tester's presses and keys, kept in the order given.
  options =
      Parse({"--press", "Canvas/SettingsButton", "--key", "down", "--press", "Canvas/Play"}, error);
  ASSERT_TRUE(options) << error;
  ASSERT_EQ(options->actions.size(), 3u);
  EXPECT_EQ(options->actions[0].kind, DesktopOptions::Action::Kind::kPress);
  EXPECT_EQ(options->actions[1].kind, DesktopOptions::Action::Kind::kKey);
  EXPECT_EQ(options->actions[1].value, "down");
  EXPECT_EQ(options->actions[2].value, "Canvas/Play");

  options = Parse({"--bench"}, error);
  ASSERT_TRUE(options);
  EXPECT_EQ(options->width, 1080) << "benchmarks run at the reference size";
  EXPECT_EQ(options->height, 1920);
  options = Parse({}, error);
  ASSERT_TRUE(options);
  EXPECT_FALSE(options->unattended());
  EXPECT_LT(options->seconds, 0);
  EXPECT_FALSE(options->tuning);
  // Below zero stands for not given, since 0 is a real time scale that the first case asks for.
  EXPECT_LT(options->time_scale, 0);

  // Malformed values sit beside missing ones: 0x10 has the form of a size but no width, and =1 has
  // a value but no name.
  const std::vector<std::vector<const char*>> bad = {
      {"--seconds", "soon"}, {"--seconds", "-1"}, {"--size", "big"},     {"--size", "0x10"},
      {"--pref", "novalue"}, {"--pref", "=1"},    {"--frobnicate"},      {"--scene"},
      {"--seconds"},         {"--seed", "x"},     {"--seed", "-3"},      {"--time-scale", "-1"},
      {"--time-scale", "x"}, {"--time-scale"},    {"--key", "sideways"}, {"--press"}};
  for (const auto& args : bad) {
    error.clear();
    EXPECT_FALSE(Parse(args, error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
  // An option that is known but lacks its value says so, instead of calling itself unknown.
  EXPECT_FALSE(Parse({"--headless", "--seconds"}, error));
  EXPECT_EQ(error, "--seconds needs a value");

  options = Parse({"--version"}, error);
  ASSERT_TRUE(options);
  EXPECT_TRUE(options->version);
  // rfind from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(std::string(kVersion).rfind("starbore ", 0), 0u) << kVersion;
}

}  // namespace
}  // namespace starbore
