// The record of one run, enough to play it again and get the same score: where the shared random
// generator and the clocks stood when the run's scene was built, the stored values the run reads,
// and then, frame by frame, the frame's wall time and the steering it asked for, with the few
// calls that reached the run from outside its own frame work (pause, resume, the tutorial's and
// the comic's close controls, the continue taken or declined). A game-services provider that
// checks scores replays it with the game's own code (app/board/run_replay.h).
//
// Encoded form (EncodeRunRecord), little-endian throughout:
//   "SBRN" then u8 version (1)
//   u64 random state; f64 scaled and f64 unscaled seconds since launch; f64 physics accumulator;
//   f32 time scale; f32 physics step
//   i32 "TypeBall", "Graphics", "Tutorial0", "Tutorial", "Comix1"; i32 rewarded adverts' game count
//   i64 score
//   u32 n, then n times u32: the frame in which checkpoint 1, 2, ... was passed
//   u32 g, then g groups of frames: u32 repeat (from 1), f64 wall seconds, f32 steering (NaN for
//       a frame in which the run could not read the steering: the screen had no height)
//   u32 e, then e events: u32 frame, u8 stage, u8 kind, i32 argument
// Frames count from 1, the first frame after the scene was built. Decoding refuses anything
// malformed, truncated, trailing or beyond the limits with a reason; it never reads past the end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct RunStart {
  std::uint64_t random_state = 0;
  double time = 0;
  double unscaled_time = 0;
  double fixed_accumulated = 0;
  float time_scale = 1;
  float fixed_delta_time = 0.02f;
  std::int32_t ball = 0;           // "TypeBall"
  std::int32_t graphics = 1;       // "Graphics"
  std::int32_t tutorial_done = 0;  // "Tutorial0"
  std::int32_t tutorial = 0;       // "Tutorial"
  std::int32_t comic_seen = 0;     // "Comix1"
  std::int32_t rewarded_games = 0;
  friend bool operator==(const RunStart&, const RunStart&) = default;
};

struct RunFrame {
  double seconds = 0;  // wall time, as World::Step took it
  float steering = 0;  // the steering target the run computed, -1 to 1
  friend bool operator==(const RunFrame& a, const RunFrame& b) {
    // Bits, not values: NaN marks a frame without steering and must equal itself.
    return a.seconds == b.seconds &&
           (a.steering == b.steering || (a.steering != a.steering && b.steering != b.steering));
  }
};

// Where in its frame a call reached the run: between two frames (after frame `frame`), or from the
// interface's events or a posted callback inside frame `frame`, before any of the frame's work.
enum class RunEventStage : std::uint8_t { kAfterFrame = 0, kInFrame = 1 };

enum class RunEventKind : std::uint8_t {
  kPause = 0,             // Controller.Pause(argument != 0)
  kResume = 1,            // Pause.DestroyPause, the pause window's resume control
  kTutorialNext = 2,      // Tutorial.NextMessage, the tutorial's close control
  kComicClosed = 3,       // Controller.ClosedComix(argument)
  kContinueDeclined = 4,  // Controller.CloseContinueGame
  kContinueTaken = 5,     // Controller.AddTime, the rewarded advert's reward
};
inline constexpr std::uint8_t kLastRunEventKind = 5;

struct RunEvent {
  std::uint32_t frame = 0;
  RunEventStage stage = RunEventStage::kAfterFrame;
  RunEventKind kind = RunEventKind::kPause;
  std::int32_t argument = 0;
  friend bool operator==(const RunEvent&, const RunEvent&) = default;
};

struct RunRecord {
  RunStart start;
  std::int64_t score = 0;                        // checkpoints passed when the results were banked
  std::vector<std::uint32_t> checkpoint_frames;  // frame of checkpoint 1, 2, ...
  std::vector<RunFrame> frames;                  // frame 1 first
  std::vector<RunEvent> events;                  // in the order they happened
  friend bool operator==(const RunRecord&, const RunRecord&) = default;
};

struct RunRecordLimits {
  // Two hours at 100 frames a second: past any run a player sits through, and a bound on what a
  // replay may cost.
  std::size_t max_frames = 720000;
  std::size_t max_events = 10000;
  std::size_t max_checkpoints = 100000;
};

std::string EncodeRunRecord(const RunRecord& record);
// False with a reason in `error` for anything that is not a well-formed record within `limits`.
bool DecodeRunRecord(std::string_view bytes, RunRecord& record, std::string& error,
                     const RunRecordLimits& limits = {});

}  // namespace engine
