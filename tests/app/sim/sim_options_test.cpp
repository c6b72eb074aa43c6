/*
 * Checks the simulator's argument parser, which gives either options or an error text. The first
 * test covers accepted lines, the defaults and the bot names; the second pairs each bad line with
 * words its error must contain. The ASSERT on ok() comes before the options are read, so a failed
 * parse ends the test there.
 */
#include "app/sim/sim_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace starbore::sim {
namespace {

TEST(SimOptions, ReadsEveryArgumentInAnyOrder) {
  // The seed is 2^64 - 1, the largest 64-bit unsigned value, which a signed or floating type on
  // the way would not keep.
  const auto options = ParseSimOptions({"--bot", "random", "--max-minutes", "2.5", "--runs", "7",
                                        "--data-dir", "/tmp/d", "--seed", "18446744073709551615"});
  ASSERT_TRUE(options.ok()) << options.error();
  EXPECT_EQ(options->bot, BotKind::kRandom);
  EXPECT_EQ(options->runs, 7);
  EXPECT_EQ(options->seed, 18446744073709551615ULL);
  EXPECT_DOUBLE_EQ(options->max_minutes, 2.5);
  EXPECT_EQ(options->data_dir, "/tmp/d");

  const auto defaults = ParseSimOptions({"--seed", "0", "--runs", "1", "--bot", "idle"});
  ASSERT_TRUE(defaults.ok()) << defaults.error();
  EXPECT_EQ(defaults->data_dir, "");
  EXPECT_DOUBLE_EQ(defaults->max_minutes, 60);

  for (const auto& [name, kind] : {std::pair{"idle", BotKind::kIdle},
                                   {"random", BotKind::kRandom},
                                   {"steer", BotKind::kSteer},
                                   {"human", BotKind::kHuman}}) {
    // Names are checked both ways: text to kind by the parser, kind to text by BotName.
    const auto bot = ParseSimOptions({"--seed", "0", "--runs", "1", "--bot", name});
    ASSERT_TRUE(bot.ok()) << bot.error();
    EXPECT_EQ(bot->bot, kind);
    EXPECT_STREQ(BotName(kind), name);
  }
}

TEST(SimOptions, RefusesWhatItCannotPlay) {
  struct Case {
    std::vector<std::string> args;
    std::string reason;
  };
  const std::vector<std::string> base{"--seed", "1", "--runs", "2", "--bot", "steer"};
  // Adds to a copy of a complete line, so what is appended is the only cause for refusal.
  auto with = [&base](std::vector<std::string> more) {
    std::vector<std::string> args = base;
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  // Some values are near misses: 1x starts with a digit, 0 is one below the least run count, and
  // 2.5 would do for minutes but not for runs. nan compares false with any number, so a check for
  // 0 or less would let it through.
  const Case cases[] = {
      {{}, "--seed is required"},
      {{"--seed", "1", "--bot", "idle"}, "--runs is required"},
      {{"--seed", "1", "--runs", "1"}, "--bot is required"},
      {with({"--speed", "3"}), "unknown argument \"--speed\""},
      {with({"--seed", "2"}), "--seed is given twice"},
      {with({"--max-minutes"}), "--max-minutes needs a value"},
      {{"--seed", "-1", "--runs", "1", "--bot", "idle"}, "--seed takes a whole number"},
      {{"--seed", "1x", "--runs", "1", "--bot", "idle"}, "--seed takes a whole number"},
      {{"--seed", "1", "--runs", "0", "--bot", "idle"}, "--runs takes a whole number from 1"},
      {{"--seed", "1", "--runs", "2.5", "--bot", "idle"}, "--runs takes a whole number from 1"},
      {{"--seed", "1", "--runs", "1", "--bot", "clever"},
       "--bot takes steer, human, idle or random"},
      {with({"--max-minutes", "0"}), "--max-minutes takes a number above 0"},
      {with({"--max-minutes", "nan"}), "--max-minutes takes a number above 0"},
      {with({"--data-dir", ""}), "--data-dir needs a folder"},
  };
  for (const Case& c : cases) {
    const auto options = ParseSimOptions(c.args);
    ASSERT_FALSE(options.ok()) << "accepted: " << testing::PrintToString(c.args);
    EXPECT_NE(options.error().find(c.reason), std::string::npos)
        << "\"" << options.error() << "\" does not say \"" << c.reason << "\"";
  }
}

}  // namespace
}  // namespace starbore::sim
