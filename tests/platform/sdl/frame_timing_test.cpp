#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "platform/sdl/frame_pacer.h"

namespace engine {
namespace {

constexpr double kPeriod = 1.0 / 60.0;

// What the swap does with a present: return at once, or hold it to the display's next beat.
enum class Swap { kReturnsAtOnce, kWaitsForTheBeat };

// Drives a pacer like the window does: each frame works for its share of `work` (cycled),
// presents, then sleeps what the pacer asks. Times are synthetic.
struct PacedRun {
  double mean_interval = 0;  // between presents, over the frames after the warm-up
  double slept = 0;          // over the same frames
  bool capping = false;      // at the end
};

PacedRun Drive(platform::sdl::FramePacer& pacer, Swap swap, const std::vector<double>& work,
               int frames, int warm_up = 20) {
  PacedRun run;
  double now = 100 + 0.3 * kPeriod;  // off the display's beat
  double first_counted = 0;
  for (int i = 0; i < warm_up + frames; ++i) {
    now += work[i % work.size()];
    if (swap == Swap::kWaitsForTheBeat)
      now = std::ceil(now / kPeriod - 1e-9) * kPeriod;
    if (i == warm_up)
      first_counted = now;
    double sleep = pacer.AfterPresent(now);
    EXPECT_GE(sleep, 0);
    if (i >= warm_up && i < warm_up + frames - 1)
      run.slept += sleep;
    now += sleep;
    if (i == warm_up + frames - 1)
      run.mean_interval = (now - sleep - first_counted) / (frames - 1);
  }
  run.capping = pacer.capping();
  return run;
}

struct PacingCase {
  std::string name;
  bool swap_accepts_vsync;
  Swap swap;
  std::vector<double> work;
  double mean_interval;  // expected
  bool capping;          // expected
};

void PrintTo(const PacingCase& c, std::ostream* out) {
  *out << c.name;
}

class FramePacing : public testing::TestWithParam<PacingCase> {};

TEST_P(FramePacing, HoldsPresentsToTheMeasuredNeed) {
  const PacingCase& c = GetParam();
  platform::sdl::FramePacer pacer(60, c.swap_accepts_vsync);
  PacedRun run = Drive(pacer, c.swap, c.work, 121);  // 120 intervals: whole cycles of work
  EXPECT_NEAR(run.mean_interval, c.mean_interval, 1e-6);
  EXPECT_EQ(run.capping, c.capping);
  if (c.swap == Swap::kWaitsForTheBeat) {
    EXPECT_EQ(run.slept, 0) << "a swap that waits needs no sleep on top of it";
  }
}

INSTANTIATE_TEST_SUITE_P(
    FramePacer, FramePacing,
    testing::Values(
        // Vsync accepted and ignored: whatever the frames cost, presents come no faster than
        // the display's rate.
        PacingCase{"IgnoredVsyncFastFrames", true, Swap::kReturnsAtOnce, {0.001}, kPeriod, true},
        PacingCase{"IgnoredVsyncFramesAtSixTenthsOfAPeriod",
                   true,
                   Swap::kReturnsAtOnce,
                   {0.6 * kPeriod},
                   kPeriod,
                   true},
        // A long frame and a short one: the short one waits out its period, the long one
        // starts the cadence again.
        PacingCase{"IgnoredVsyncMixedFrames",
                   true,
                   Swap::kReturnsAtOnce,
                   {0.002, 0.025},
                   (0.025 + kPeriod) / 2,
                   true},
        PacingCase{"IgnoredVsyncMostlySlowFrames",
                   true,
                   Swap::kReturnsAtOnce,
                   {0.025, 0.025, 0.003},
                   (0.025 + 0.025 + kPeriod) / 3,
                   true},
        // Frames longer than a period run as fast as they can: nothing to cap.
        PacingCase{"IgnoredVsyncSlowFrames", true, Swap::kReturnsAtOnce, {0.019}, 0.019, false},
        // Vsync honoured: the presents already land on the beat; a sleep on top would halve
        // the rate.
        PacingCase{
            "HonouredVsyncFastFrames", true, Swap::kWaitsForTheBeat, {0.001}, kPeriod, false},
        PacingCase{
            "HonouredVsyncSlowFrames", true, Swap::kWaitsForTheBeat, {0.019}, 2 * kPeriod, false},
        PacingCase{"HonouredVsyncMixedFrames",
                   true,
                   Swap::kWaitsForTheBeat,
                   {0.004, 0.019},
                   1.5 * kPeriod,
                   false},
        // No vsync at all: capped from the first frame on.
        PacingCase{"NoVsyncFastFrames", false, Swap::kReturnsAtOnce, {0.001}, kPeriod, true},
        PacingCase{"NoVsyncSlowFrames", false, Swap::kReturnsAtOnce, {0.019}, 0.019, true}),
    [](const testing::TestParamInfo<PacingCase>& info) { return info.param.name; });

TEST(FramePacer, CapsWithinAWindowOfFastFramesAndLetsGoWhenTheSwapStartsWaiting) {
  platform::sdl::FramePacer pacer(60, true);
  double now = 0;
  for (int i = 0; i < platform::sdl::FramePacer::kFastFramesToCap; ++i) {
    EXPECT_FALSE(pacer.capping());
    now += 0.001;
    now += pacer.AfterPresent(now);
  }
  // The first present has nothing to measure, so one more fast frame gives the verdict.
  now += 0.001;
  now += pacer.AfterPresent(now);
  EXPECT_TRUE(pacer.capping());
  // The swap starts holding presents to the beat (a compositor came back): the cap goes once
  // the window no longer holds enough fast frames.
  PacedRun run =
      Drive(pacer, Swap::kWaitsForTheBeat, {0.001}, 60, platform::sdl::FramePacer::kWindow);
  EXPECT_FALSE(run.capping);
  EXPECT_EQ(run.slept, 0);
}

TEST(FramePacer, UnpacedNeverSleepsAndUnknownRateIsSixty) {
  platform::sdl::FramePacer unpaced(60, false, /*enabled=*/false);
  EXPECT_EQ(Drive(unpaced, Swap::kReturnsAtOnce, {0.001}, 100).slept, 0);
  platform::sdl::FramePacer unknown(0, false);
  EXPECT_NEAR(unknown.period_seconds(), kPeriod, 1e-12);
}

TEST(FramePacer, LongFrameRestartsTheCadenceInsteadOfRushing) {
  platform::sdl::FramePacer pacer(50, false);
  double now = 0;
  for (int i = 0; i < 5; ++i) {
    now += 0.001;
    now += pacer.AfterPresent(now);
  }
  now += 0.5;  // a stall, or a pause
  EXPECT_EQ(pacer.AfterPresent(now), 0);
  // The frames after it still get a full period each, not a burst to catch up.
  double start = now;
  for (int i = 0; i < 10; ++i) {
    now += 0.001;
    now += pacer.AfterPresent(now);
  }
  EXPECT_NEAR(now - start, 10 * 0.02, 1e-9);
}

}  // namespace
}  // namespace engine
