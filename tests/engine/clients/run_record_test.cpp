// The run record's encoded form: what it writes reads back the same, and anything malformed is
// refused with a reason and never read past its end.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/clients/run_record.h"

namespace engine {
namespace {

// Each call builds a fresh, equal record, so one test can compare against it while another spoils
// its own copy. A valid record has to keep the rules that the refusal cases below break one at a
// time.
RunRecord SampleRun() {
  RunRecord run;
  run.start.random_state = 0x0123456789ABCDEFULL;
  run.start.time = 12.5;
  run.start.unscaled_time = 13.25;
  run.start.fixed_accumulated = 0.0125;
  run.start.ball = 3;
  run.start.tutorial_done = 1;
  run.start.rewarded_games = 6;
  // Gives five stretches of equal frames: 0-9 steer NaN, 10-149 steer 0, 150-199 steer 0.75 (150 /
  // 50 % 5 = 3), all at 1/60 s; then 200-249 steer 1 and 250-299 steer 0, both at 1/45 s.
  for (int i = 0; i < 300; ++i)
    run.frames.push_back(
        {i < 200 ? 1.0 / 60 : 1.0 / 45, i < 10    ? std::nanf("")
                                        : i < 150 ? 0.0f
                                                  : 0.25f * static_cast<float>(i / 50 % 5)});
  // Ascending and inside the 300 frames, with a score of 3 that the three checkpoints cover.
  run.checkpoint_frames = {40, 90, 200};
  run.score = 3;
  run.events = {{0, RunEventStage::kAfterFrame, RunEventKind::kTutorialNext, 0},
                {120, RunEventStage::kInFrame, RunEventKind::kPause, 1},
                {130, RunEventStage::kAfterFrame, RunEventKind::kResume, 0}};
  return run;
}

TEST(RunRecord, ReadsBackWhatItWritesInFewBytes) {
  const RunRecord run = SampleRun();
  const std::string bytes = EncodeRunRecord(run);
  // Runs of equal frames are stored once: 300 frames in a handful of groups.
  EXPECT_LT(bytes.size(), 300u);
  RunRecord back;
  std::string error;
  ASSERT_TRUE(DecodeRunRecord(bytes, back, error)) << error;
  // Frames 0-9 hold NaN, which is unequal to itself as a plain float, so this passes only while
  // the record's comparison counts two NaN steerings as equal.
  EXPECT_EQ(back, run);
  EXPECT_TRUE(std::isnan(back.frames[0].steering));
}

TEST(RunRecord, RefusesMalformedRecords) {
  const std::string good = EncodeRunRecord(SampleRun());
  // Spoils one field of a good record and encodes it, which relies on the encoder writing bad
  // values as they are. The edit is a plain function pointer, so the lambdas passed in cannot
  // capture.
  auto with = [&](void (*edit)(RunRecord&)) {
    RunRecord run = SampleRun();
    edit(run);
    return EncodeRunRecord(run);
  };
  std::string wrong_magic = good;
  wrong_magic[0] = 'X';
  std::string wrong_version = good;
  wrong_version[4] = 9;
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"wrong magic", wrong_magic},
      {"unknown version", wrong_version},
      {"cut inside the start", good.substr(0, 20)},
      {"cut inside the frames", good.substr(0, good.size() - 40)},
      {"trailing bytes", good + "x"},
      {"score above the checkpoints", with([](RunRecord& r) { r.score = 1000; })},
      {"checkpoints out of order", with([](RunRecord& r) {
         r.checkpoint_frames = {90, 40, 200};
       })},
      {"a checkpoint after the last frame",
       with([](RunRecord& r) { r.checkpoint_frames.back() = 301; })},
      {"steering beyond full deflection", with([](RunRecord& r) { r.frames[5].steering = 3; })},
      {"a negative frame time", with([](RunRecord& r) { r.frames[5].seconds = -1; })},
      {"an endless frame time",
       with([](RunRecord& r) { r.frames[5].seconds = std::numeric_limits<double>::infinity(); })},
      {"a NaN clock", with([](RunRecord& r) { r.start.time = std::nan(""); })},
      {"a zero physics step", with([](RunRecord& r) { r.start.fixed_delta_time = 0; })},
      {"an event of no known kind",
       with([](RunRecord& r) { r.events[1].kind = static_cast<RunEventKind>(77); })},
      {"events out of order", with([](RunRecord& r) { std::swap(r.events[1], r.events[2]); })},
      {"an event after the last frame", with([](RunRecord& r) { r.events[2].frame = 400; })},
  };
  for (const auto& c : cases) {
    // Fresh for each case, so a reason left by the previous one cannot satisfy the check on the
    // error.
    RunRecord run;
    std::string error;
    EXPECT_FALSE(DecodeRunRecord(c.bytes, run, error)) << c.what;
    EXPECT_NE(error, "") << c.what;
  }
}

// Equal frames are stored once, so a few bytes can claim a huge count and the input's size is no
// bound on memory. Here 5000 frames meet a limit of 4999, while the sample's checkpoints and
// events still fit.
TEST(RunRecord, RefusesMoreFramesThanTheLimitsAllowBeforeMakingThem) {
  RunRecord run = SampleRun();
  run.frames.assign(5000, {1.0 / 60, 0});
  RunRecordLimits limits;
  limits.max_frames = 4999;
  RunRecord back;
  std::string error;
  EXPECT_FALSE(DecodeRunRecord(EncodeRunRecord(run), back, error, limits));
  // A refused decode may leave some frames behind, but not more than the limit.
  EXPECT_TRUE(back.frames.empty() || back.frames.size() <= limits.max_frames);
}

}  // namespace
}  // namespace engine
