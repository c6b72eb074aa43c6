// The simulator against the real game: runs end and report consistently, the same arguments
// print the same bytes, and a bot that reads the track outlives one that never steers.
#include "app/sim/simulation.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim/run_simulator.h"

namespace starbore::sim {
namespace {

SimOptions Options(BotKind bot, std::uint64_t seed, int runs) {
  SimOptions options;
  options.bot = bot;
  options.seed = seed;
  options.runs = runs;
  return options;
}

struct Output {
  int status;
  std::string text;
  std::vector<nlohmann::json> lines;
};

Output Simulate(const SimOptions& options) {
  std::ostringstream out, errors;
  Output result{RunSimulation(options, out, errors), out.str(), {}};
  std::istringstream lines(result.text);
  for (std::string line; std::getline(lines, line);)
    result.lines.push_back(nlohmann::json::parse(line));
  EXPECT_EQ(errors.str(), "");
  return result;
}

TEST(Simulation, TheSameArgumentsPrintTheSameBytes) {
  for (const BotKind bot : {BotKind::kRandom, BotKind::kSteer}) {
    SimOptions options = Options(bot, 5, 2);
    options.max_minutes = 1.5;
    const Output first = Simulate(options);
    const Output second = Simulate(options);
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.text, second.text) << BotName(bot);
    // Another seed plays other tracks.
    options.seed = 6;
    EXPECT_NE(Simulate(options).text, first.text) << BotName(bot);
  }
}

TEST(Simulation, AnIdleRunEndsOnItsCountdownAndAccountsForEveryTimeChange) {
  const Output output = Simulate(Options(BotKind::kIdle, 3, 3));
  ASSERT_EQ(output.status, 0);
  ASSERT_EQ(output.lines.size(), 4u);
  for (int i = 0; i < 3; ++i) {
    const nlohmann::json& run = output.lines[i];
    EXPECT_EQ(run["run"], i);
    EXPECT_EQ(run["seed"], RunSimulator::RunSeed(3, i));
    EXPECT_TRUE(run["ended"]);
    EXPECT_TRUE(run["continue_offered"]);
    EXPECT_FALSE(run["message"].get<std::string>().empty());
    // Never steering, the ball meets obstacles on the tube's floor.
    EXPECT_GT(run["hits"], 0);
    // The run lasts the starting 30 s and every change counted, to within the last hit that
    // took the countdown below zero and the rounding of the shown time.
    const double accounted = 30.0 + 12.0 * run["checkpoints"].get<int>() +
                             4.0 * run["capsules"].get<int>() - 2.0 * run["hits"].get<int>();
    EXPECT_NEAR(run["seconds"].get<double>(), accounted, 2.5) << run.dump();
  }
  const nlohmann::json& summary = output.lines.back();
  EXPECT_TRUE(summary["summary"]);
  EXPECT_EQ(summary["runs"], 3);
  EXPECT_EQ(summary["bot"], "idle");
  EXPECT_EQ(summary["ended"], 3);
  const double mean =
      (output.lines[0]["seconds"].get<double>() + output.lines[1]["seconds"].get<double>() +
       output.lines[2]["seconds"].get<double>()) /
      3;
  EXPECT_NEAR(summary["mean_seconds"].get<double>(), mean, 0.006);
}

// Median run seconds of `runs` runs.
double MedianSeconds(const Output& output) {
  std::vector<double> seconds;
  for (const nlohmann::json& line : output.lines) {
    if (!line.contains("summary"))
      seconds.push_back(line["seconds"].get<double>());
  }
  std::sort(seconds.begin(), seconds.end());
  return seconds.empty() ? 0 : seconds[seconds.size() / 2];
}

// The tuning's bands (docs/simulator.md) are a matter of figures printed by starbore-sim; what
// must never change is their order: steering well beats steering like a beginner, which beats
// not steering at all.
TEST(Simulation, CarefulOutlivesHumanWhichOutlivesIdleAndEveryEndedRunAccountsForItsTime) {
  SimOptions careful = Options(BotKind::kSteer, 5, 3);
  careful.max_minutes = 8;
  const Output steered = Simulate(careful);
  const Output human = Simulate(Options(BotKind::kHuman, 5, 7));
  const Output idle = Simulate(Options(BotKind::kIdle, 5, 7));
  EXPECT_LT(MedianSeconds(idle), MedianSeconds(human));
  EXPECT_LT(MedianSeconds(human), MedianSeconds(steered));

  int walls = 0;
  for (const Output* output : {&steered, &human})
    walls += output->lines.back()["mean_walls_passed"].get<double>() > 0;
  EXPECT_GT(walls, 0) << "the steering players find the open doors";
  // The accounting holds for runs with walls, capsules and many checkpoints too.
  for (const nlohmann::json& run : human.lines) {
    if (run.contains("summary") || !run["ended"].get<bool>())
      continue;
    const double accounted = 30.0 + 12.0 * run["checkpoints"].get<int>() +
                             4.0 * run["capsules"].get<int>() - 2.0 * run["hits"].get<int>();
    EXPECT_NEAR(run["seconds"].get<double>(), accounted, 2.5) << run.dump();
  }
}

TEST(Simulation, TheTimeLimitStopsARunThatHasNotEnded) {
  SimOptions options = Options(BotKind::kSteer, 2, 1);
  options.max_minutes = 0.25;
  const Output output = Simulate(options);
  ASSERT_EQ(output.lines.size(), 2u);
  const nlohmann::json& run = output.lines.front();
  EXPECT_FALSE(run["ended"]);
  EXPECT_EQ(run["message"], "");
  EXPECT_NEAR(run["seconds"].get<double>(), 15.0, 0.1);
}

}  // namespace
}  // namespace starbore::sim
