// A run played through the real game, recorded as it went, comes out the same when it is played
// again from its record alone; a record edited after the run does not.
#include <gtest/gtest.h>

#include <cmath>

#include "app/run_replay.h"
#include "tests/support/recorded_run.h"

namespace starbore {
namespace {

// Shares one recorded run among the tests, so that the game is played once for the suite. The
// suite owns the record from set-up to tear-down, and tests get it as const: one that changes a
// record works on a copy.
class RunReplay : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { run_ = new engine::RunRecord(testing::PlayRecordedRun(7)); }
  static void TearDownTestSuite() { delete run_; }
  static const engine::RunRecord& run() { return *run_; }

 private:
  static inline engine::RunRecord* run_ = nullptr;
};

TEST_F(RunReplay, AnEncodedRunReplaysToTheSameCheckpointsAndScore) {
  RecordProperty("frames", std::to_string(run().frames.size()));
  RecordProperty("score", std::to_string(run().score));
  ASSERT_GT(run().score, 0) << "the run should pass a checkpoint for this test to mean anything";
  ASSERT_FALSE(run().events.empty());
  engine::RunRecord decoded;
  std::string error;
  ASSERT_TRUE(engine::DecodeRunRecord(engine::EncodeRunRecord(run()), decoded, error)) << error;
  // The replay below uses the decoded record, so equality is settled first: a difference after
  // this comes from the replay, not from the encoding.
  ASSERT_EQ(decoded, run());

  const ReplayOutcome outcome = ReplayRun(decoded);
  EXPECT_EQ(outcome.error, "");
  EXPECT_EQ(outcome.checkpoint_frames, run().checkpoint_frames);
  EXPECT_TRUE(outcome.banked);
  EXPECT_EQ(outcome.score, run().score);
  // The score is banked after the last recorded frame, not earlier in the record.
  EXPECT_EQ(outcome.banked_at, run().frames.size());
  std::string reason;
  EXPECT_TRUE(CheckRun(decoded, reason)) << reason;
}

TEST_F(RunReplay, RefusesARecordEditedAfterTheRun) {
  struct Edit {
    const char* what;
    void (*apply)(engine::RunRecord&);
  };
  const Edit edits[] = {
      {"a checkpoint claimed that was never passed",
       [](engine::RunRecord& r) {
         // The score rises with the list, so the false claim is made in both fields.
         r.checkpoint_frames.push_back(static_cast<std::uint32_t>(r.frames.size()));
         ++r.score;
       }},
      {"a checkpoint moved a frame earlier",
       [](engine::RunRecord& r) { --r.checkpoint_frames[0]; }},
      {"frames slowed down to gain time",
       [](engine::RunRecord& r) {
         for (engine::RunFrame& f : r.frames)
           f.seconds *= 0.5;
       }},
      {"the steering of the first seconds turned",
       [](engine::RunRecord& r) {
         // Steering s becomes 0.5 - s: 0 turns into 0.5, and 0.5 into 0. The second bound keeps a
         // run of fewer than 600 frames within its vector.
         for (std::size_t i = 0; i < 600 && i < r.frames.size(); ++i)
           r.frames[i].steering = -r.frames[i].steering + 0.5f;
       }},
      {"another starting state of the generator",
       [](engine::RunRecord& r) { r.start.random_state ^= 0x5555; }},
      {"the run cut short", [](engine::RunRecord& r) { r.frames.resize(r.frames.size() / 2); }},
  };
  for (const Edit& edit : edits) {
    // A fresh copy for each edit, so that a refusal is down to that edit alone and the shared run
    // stays whole.
    engine::RunRecord edited = run();
    edit.apply(edited);
    std::string reason;
    EXPECT_FALSE(CheckRun(edited, reason)) << edit.what;
    EXPECT_NE(reason, "") << edit.what;
  }
}

}  // namespace
}  // namespace starbore
