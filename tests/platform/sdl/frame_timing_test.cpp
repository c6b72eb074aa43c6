#include <gtest/gtest.h>

#include "platform/sdl/frame_pacer.h"

namespace engine {
namespace {

constexpr double kPeriod = 1.0 / 60.0;

// Presents `count` frames, each `work` seconds after the previous one's sleep ends; returns
// the total sleep asked for.
double Present(platform::sdl::FramePacer& pacer, double& now, double work, int count) {
  double slept = 0;
  for (int i = 0; i < count; ++i) {
    now += work;
    double sleep = pacer.AfterPresent(now);
    EXPECT_GE(sleep, 0);
    slept += sleep;
    now += sleep;
  }
  return slept;
}

TEST(FramePacer, SwapThatReturnsAtOnceIsCappedToTheDisplayRate) {
  platform::sdl::FramePacer pacer(60, /*swap_waits=*/true);
  double now = 100;
  // The first present has nothing to compare with; the fast ones after it are counted, and
  // one short of the count is not yet a verdict.
  EXPECT_EQ(Present(pacer, now, 0.001, platform::sdl::FramePacer::kFastPresentsToCap), 0);
  EXPECT_FALSE(pacer.capping());
  Present(pacer, now, 0.001, 1);
  EXPECT_TRUE(pacer.capping());
  double start = now;
  Present(pacer, now, 0.001, 60);
  EXPECT_NEAR(now - start, 60 * kPeriod, 1e-9);
}

TEST(FramePacer, SwapThatWaitsIsLeftAlone) {
  platform::sdl::FramePacer pacer(60, true);
  double now = 0;
  EXPECT_EQ(Present(pacer, now, kPeriod, 300), 0);
  // A run of slow frames with the odd fast one between them never adds up to a verdict.
  for (int i = 0; i < 50; ++i) {
    Present(pacer, now, 0.001, platform::sdl::FramePacer::kFastPresentsToCap - 1);
    Present(pacer, now, kPeriod, 1);
  }
  EXPECT_FALSE(pacer.capping());
}

TEST(FramePacer, NoVsyncCapsFromTheStartAndUnpacedNeverSleeps) {
  platform::sdl::FramePacer capped(0, /*swap_waits=*/false);  // unknown rate: 60 Hz
  EXPECT_TRUE(capped.capping());
  EXPECT_NEAR(capped.period_seconds(), kPeriod, 1e-12);
  double now = 0;
  Present(capped, now, 0.002, 30);
  EXPECT_NEAR(now, 30 * kPeriod, 1e-9);

  platform::sdl::FramePacer unpaced(60, false, /*enabled=*/false);
  now = 0;
  EXPECT_EQ(Present(unpaced, now, 0.001, 100), 0);
}

TEST(FramePacer, LongFrameRestartsTheCadenceInsteadOfRushing) {
  platform::sdl::FramePacer pacer(50, false);
  double now = 0;
  Present(pacer, now, 0.001, 5);
  now += 0.5;  // a stall, or a pause
  EXPECT_EQ(pacer.AfterPresent(now), 0);
  // The frames after it still get a full period each, not a burst to catch up.
  double start = now;
  Present(pacer, now, 0.001, 10);
  EXPECT_NEAR(now - start, 10 * 0.02, 1e-9);
}

}  // namespace
}  // namespace engine
