/*
 * Runs delayed calls, routines, fixed steps, random draws and the frame clock against known
 * amounts of time. The world tests step frames of 1/60 s unless they pass another length, change
 * the time scale, and read call counts, stages or the shared record to see which clock a wait
 * followed. The Time, Random and FrameClock tests use those types directly, without a world.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/frame_clock.h"
#include "engine/core/random.h"
#include "tests/engine/core/recorder.h"
#include "tests/engine/test_world.h"

namespace engine::testing {
namespace {

struct InvokeFixture : ::testing::Test {
  void SetUp() override { Recorder::record = &record; }
  // The static pointer is cleared before the fixture's members are destroyed, so a Recorder that
  // gets a step while world goes away notes nothing.
  void TearDown() override { Recorder::record = nullptr; }
  std::vector<std::string> record;
  TestWorld world;
};

TEST_F(InvokeFixture, DelayedCallRunsOnScaledTimeAndNotAtTimeScaleZero) {
  auto& r = world->CreateObject("r").AddComponent<Recorder>();
  r.label = "r";
  world.Frames(1);
  r.Invoke("Ping", 0.5f);
  EXPECT_TRUE(r.IsInvoking("Ping"));
  // 29 frames are 0.483 s, just short of the 0.5 s delay. The two frames after the stop bring the
  // scaled time to 31/60 = 0.517 s.
  world.Frames(29);
  EXPECT_EQ(r.calls, 0);
  world->time().SetTimeScale(0);
  world.Frames(120);
  EXPECT_EQ(r.calls, 0);
  world->time().SetTimeScale(1);
  world.Frames(2);
  EXPECT_EQ(r.calls, 1);
  EXPECT_FALSE(r.IsInvoking("Ping"));
}

TEST_F(InvokeFixture, UnknownNameIsLoggedAndCancelAndDestroyDropCalls) {
  auto& r = world->CreateObject("r").AddComponent<Recorder>();
  // No bound method has this name, so nothing is scheduled and the log line has to quote the name.
  r.Invoke("Pnig", 0.1f);
  ASSERT_EQ(world.log().size(), 1u);
  EXPECT_NE(world.log()[0].find("Pnig"), std::string::npos);
  EXPECT_FALSE(r.IsInvoking("Pnig"));

  r.Invoke("Ping", 0.1f);
  r.CancelInvoke("Ping");
  world.Frames(20);
  EXPECT_EQ(r.calls, 0);

  auto& gone = world->CreateObject("gone").AddComponent<Recorder>();
  gone.Invoke("Ping", 0.1f);
  world->Destroy(gone.object());
  world.Frames(20);  // nothing to call any more, and no crash
}

TEST_F(InvokeFixture, CallsDueInOneFrameRunInDueOrder) {
  auto& a = world->CreateObject("a").AddComponent<Recorder>();
  a.label = "a";
  auto& b = world->CreateObject("b").AddComponent<Recorder>();
  b.label = "b";
  world.Frames(1);
  record.clear();
  // With scaled time stopped both delays count from the same moment, and the single 0.3 s frame
  // then makes both due. The call of b is scheduled first but due later, so it must run second.
  world->time().SetTimeScale(0);
  b.Invoke("Ping", 0.2f);
  a.Invoke("Ping", 0.1f);
  world->time().SetTimeScale(1);
  world.Frames(1, 0.3);
  std::vector<std::string> pings;
  for (auto& r : record) {
    if (r.ends_with("Ping"))
      pings.push_back(r);
  }
  EXPECT_EQ(pings, (std::vector<std::string>{"a:Ping", "b:Ping"}));
}

// The stage is written through a reference after each wait, so the caller's variable must outlive
// the last resume.
Routine WaitBoth(int& stage) {
  stage = 1;
  co_await WaitSeconds{1.0f};
  stage = 2;
  co_await WaitRealSeconds{1.0f};
  stage = 3;
  co_await NextFrame{};
  stage = 4;
}

TEST_F(InvokeFixture, RoutinesWaitOnScaledAndRealTime) {
  auto& r = world->CreateObject("r").AddComponent<Quiet>();
  int stage = 0;
  r.StartRoutine(WaitBoth(stage));
  EXPECT_EQ(stage, 1);  // runs to its first wait at once
  world->time().SetTimeScale(0);
  world.Frames(120);
  EXPECT_EQ(stage, 1);
  world->time().SetTimeScale(1);
  // 60 frames are the full second; one more leaves room for rounding in the summed frame times.
  world.Frames(61);
  EXPECT_EQ(stage, 2);
  world->time().SetTimeScale(0);  // real-time waits go on
  int frames = 0;
  // The cap of 100 frames ends the loop if the real-time wait never does.
  while (stage == 2 && frames < 100) {
    world.Frames(1);
    ++frames;
  }
  EXPECT_NEAR(frames, 60, 1);
  EXPECT_EQ(stage, 3);
  world.Frames(1);
  EXPECT_EQ(stage, 4);
}

TEST_F(InvokeFixture, RoutineEndsWhenItsObjectIsDeactivated) {
  auto& r = world->CreateObject("r").AddComponent<Quiet>();
  int stage = 0;
  r.StartRoutine(WaitBoth(stage));
  // No frame runs between the two switches, so deactivation itself must end the routine. The 200
  // frames after it last 3.3 s, longer than both waits together.
  r.object().SetActive(false);
  r.object().SetActive(true);
  world.Frames(200);
  EXPECT_EQ(stage, 1);
}

TEST(FixedStep, StepsFollowScaledTimeWithoutDrift) {
  std::vector<std::string> record;
  Recorder::record = &record;
  TestWorld world;
  world->time().SetFixedDeltaTime(0.02f);
  world->CreateObject("r").AddComponent<Recorder>();
  world.Frames(1);
  record.clear();
  // 10 s / 0.02 s = 500 steps. At half scale 60 frames give 0.5 s of scaled time, so 25 steps. The
  // tolerance of 1 allows for a step that falls on the edge of the counted span.
  world.Frames(600);  // 10 s at 60 Hz
  const auto fixed = std::count(record.begin(), record.end(), "r:FixedUpdate");
  EXPECT_NEAR(fixed, 500, 1);
  record.clear();
  world->time().SetTimeScale(0.5f);
  world.Frames(60);
  EXPECT_NEAR(std::count(record.begin(), record.end(), "r:FixedUpdate"), 25, 1);
  Recorder::record = nullptr;
}

TEST(Time, LongFramesAreClampedAndScaledTimeFollowsTheScale) {
  Time time;
  time.BeginFrame(5.0);
  EXPECT_FLOAT_EQ(time.unscaled_delta_time(), static_cast<float>(Time::kMaximumFrameSeconds));
  time.SetTimeScale(0.25f);
  // Only the scaled delta follows the scale: 0.1 * 0.25 = 0.025.
  time.BeginFrame(0.1);
  EXPECT_FLOAT_EQ(time.delta_time(), 0.025f);
  EXPECT_FLOAT_EQ(time.unscaled_delta_time(), 0.1f);
}

TEST(Random, IntegerDrawsExcludeTheUpperBoundAndRealDrawsReachBoth) {
  Random random(7);
  bool saw_low = false, saw_high = false;
  for (int i = 0; i < 10000; ++i) {
    const int v = random.Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    saw_low |= v == 0;
    saw_high |= v == 2;
    const float f = random.Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(saw_low && saw_high);
  // Equal bounds leave no value below the upper one, and the draw then gives the bound itself.
  EXPECT_EQ(random.Range(5, 5), 5);
}

// The seed after which the generator's next draw comes from `state`. Seeding runs two steps of
// the generator, state = (increment + seed) * multiplier + increment, which invert.
std::uint64_t SeedLeadingTo(std::uint64_t state) {
  constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
  constexpr std::uint64_t kIncrement = 1442695040888963407ULL;
  // An odd number times itself is 1 modulo 8, so the multiplier is its own inverse in the lowest 3
  // bits. Each round doubles the correct bits, 3, 6, 12, 24, 48, 96, so five rounds are needed to
  // cover 64.
  std::uint64_t inverse = kMultiplier;  // Newton's iteration for the inverse modulo 2^64
  for (int i = 0; i < 5; ++i)
    inverse *= 2 - kMultiplier * inverse;
  // Undoes the seeding from the outside in: take off the increment, divide by the multiplier, take
  // off the increment again. Unsigned arithmetic wraps modulo 2^64, so a small state such as 0
  // works too.
  return (state - kIncrement) * inverse - kIncrement;
}

TEST(Random, RealDrawsReachBothBounds) {
  // State 0 draws 0. With the top five bits clear the output is not rotated, and bits 41 to 58
  // set make the xorshifted bits 27 to 58 all ones: the largest draw, 0xFFFFFFFF.
  const std::uint64_t lowest = 0;
  // 18 ones moved up to bits 41 to 58. The copy shifted right by 18 fills bits 23 to 40, so the
  // two do not overlap and the exclusive or clears none of them.
  const std::uint64_t highest = ((std::uint64_t{1} << 18) - 1) << 41;
  Random low(SeedLeadingTo(lowest));
  Random high(SeedLeadingTo(highest));
  EXPECT_EQ(low.Range(-2.0f, 3.0f), -2.0f);
  EXPECT_EQ(high.Range(-2.0f, 3.0f), 3.0f);
  EXPECT_EQ(Random(SeedLeadingTo(highest)).Value(), 1.0f);
}

TEST(Random, SameSeedSameSequence) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const auto x = a.Next();
    EXPECT_EQ(x, b.Next());
    // The draw from c is made in each round, even once differs is true, so the three generators
    // stay in step.
    differs |= x != c.Next();
  }
  EXPECT_TRUE(differs);
}

TEST(FrameClock, RestartKeepsAPauseOutOfTheNextFrame) {
  FrameClock clock;
  // Tick takes a point in time and returns the distance from the previous one. The first tick has
  // no previous one and gives 0, as does the first after Restart.
  EXPECT_EQ(clock.Tick(10.0), 0);
  EXPECT_NEAR(clock.Tick(10.016), 0.016, 1e-12);
  EXPECT_NEAR(clock.Tick(10.050), 0.034, 1e-12);
  clock.Restart();
  EXPECT_EQ(clock.Tick(310.0), 0) << "five minutes paused are not one frame";
  EXPECT_NEAR(clock.Tick(310.02), 0.02, 1e-12);
  EXPECT_EQ(clock.Tick(309.0), 0) << "a clock that steps back gives no negative frame";
}

}  // namespace
}  // namespace engine::testing
