/*
 * Packs a run's record into a flat byte string and reads it back: start state, score, checkpoint
 * frames, grouped frames, then events. The encoder and decoder mirror each other field by field,
 * so a change to the layout must be made in both, with a new kVersion so that old bytes are
 * refused rather than misread. Decoding checks sizes and ranges as it reads, and checks the order
 * of checkpoints and events last, once the expanded frame count is known.
 */
#include "engine/clients/run_record.h"

#include <cmath>
#include <cstring>

#include "engine/core/time.h"

namespace engine {
namespace {

constexpr char kMagic[4] = {'S', 'B', 'R', 'N'};
constexpr std::uint8_t kVersion = 1;

// The bits of a float or a double (std::bit_cast is missing from the browser build's library).
template <typename To, typename From>
To Bits(From from) {
  static_assert(sizeof(To) == sizeof(From));
  To to;
  // Copying the bytes is well defined, whereas reading through a cast pointer would break the
  // aliasing rules.
  std::memcpy(&to, &from, sizeof to);
  return to;
}

// Appends numbers low byte first whatever the host's byte order: U32(0x01020304) adds 04 03 02 01.
// The string is held by reference and must outlive the writer.
class Writer {
 public:
  explicit Writer(std::string& out) : out_(out) {}
  void U8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
      U8(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void U64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i)
      U8(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void I64(std::int64_t v) { U64(static_cast<std::uint64_t>(v)); }
  void F32(float v) { U32(Bits<std::uint32_t>(v)); }
  void F64(double v) { U64(Bits<std::uint64_t>(v)); }

 private:
  std::string& out_;
};

// Reads back what Writer wrote. A read past the end gives zero and clears ok_ for good, so a
// caller can read several fields and test ok() once.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  bool ok() const { return ok_; }
  std::size_t left() const { return in_.size() - at_; }
  std::uint8_t U8() {
    if (at_ >= in_.size()) {
      ok_ = false;
      return 0;
    }
    return static_cast<std::uint8_t>(in_[at_++]);
  }
  std::uint32_t U32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
      v |= static_cast<std::uint32_t>(U8()) << (8 * i);
    return v;
  }
  std::uint64_t U64() {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
      v |= static_cast<std::uint64_t>(U8()) << (8 * i);
    return v;
  }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  std::int64_t I64() { return static_cast<std::int64_t>(U64()); }
  float F32() { return Bits<float>(U32()); }
  double F64() { return Bits<double>(U64()); }

 private:
  std::string_view in_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

// The result is false every time, so a check can set the reason and leave in one return statement.
bool Fail(std::string& error, std::string reason) {
  error = std::move(reason);
  return false;
}

// Comparing bits instead of values lets frames with the same NaN steering be grouped, and keeps
// 0.0 and -0.0 apart so that both survive the round trip exactly.
bool SameBits(const RunFrame& a, const RunFrame& b) {
  return Bits<std::uint64_t>(a.seconds) == Bits<std::uint64_t>(b.seconds) &&
         Bits<std::uint32_t>(a.steering) == Bits<std::uint32_t>(b.steering);
}

// Events are in the order they happened: by frame, and within a frame those from inside it first.
std::uint64_t EventOrder(const RunEvent& event) {
  // Frame 3 gives 6 for an event inside it and 7 for one after it. Widening to 64 bits first keeps
  // the doubling from overflowing.
  return std::uint64_t{event.frame} * 2 + (event.stage == RunEventStage::kAfterFrame ? 1 : 0);
}

}  // namespace

std::string EncodeRunRecord(const RunRecord& record) {
  std::string out;
  // The fixed fields and the three counts take 89 bytes, and 16 bytes per frame is the worst case,
  // where no neighbours can be grouped.
  out.reserve(96 + record.checkpoint_frames.size() * 4 + record.frames.size() * 16 +
              record.events.size() * 10);
  Writer w(out);
  out.append(kMagic, sizeof kMagic);
  w.U8(kVersion);
  const RunStart& s = record.start;
  w.U64(s.random_state);
  w.F64(s.time);
  w.F64(s.unscaled_time);
  w.F64(s.fixed_accumulated);
  w.F32(s.time_scale);
  w.F32(s.fixed_delta_time);
  // The decoder lists these six fields in the same order; nothing in the bytes tells them apart.
  for (std::int32_t v :
       {s.ball, s.graphics, s.tutorial_done, s.tutorial, s.comic_seen, s.rewarded_games})
    w.I32(v);
  w.I64(record.score);
  w.U32(static_cast<std::uint32_t>(record.checkpoint_frames.size()));
  for (std::uint32_t frame : record.checkpoint_frames)
    w.U32(frame);
  // Runs of identical frames (a fixed frame time, a held key) are one group.
  std::vector<std::pair<std::uint32_t, RunFrame>> groups;
  for (const RunFrame& frame : record.frames) {
    // Only neighbours merge, so the order is kept: frames A A B A become 2 A, 1 B, 1 A.
    if (!groups.empty() && SameBits(groups.back().second, frame))
      ++groups.back().first;
    else
      groups.push_back({1, frame});
  }
  w.U32(static_cast<std::uint32_t>(groups.size()));
  for (const auto& [repeat, frame] : groups) {
    w.U32(repeat);
    w.F64(frame.seconds);
    w.F32(frame.steering);
  }
  w.U32(static_cast<std::uint32_t>(record.events.size()));
  for (const RunEvent& event : record.events) {
    w.U32(event.frame);
    w.U8(static_cast<std::uint8_t>(event.stage));
    w.U8(static_cast<std::uint8_t>(event.kind));
    w.I32(event.argument);
  }
  return out;
}

// Stops at the first check that fails, with the reason in `error`; `record` may then be partly
// filled. On success `error` is left as it was.
bool DecodeRunRecord(std::string_view bytes, RunRecord& record, std::string& error,
                     const RunRecordLimits& limits) {
  record = RunRecord();
  if (bytes.size() < sizeof kMagic + 1 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return Fail(error, "not a run record");
  Reader r(bytes.substr(sizeof kMagic));
  if (const std::uint8_t version = r.U8(); version != kVersion)
    return Fail(error, "run record version " + std::to_string(version) + " is not known");

  RunStart& s = record.start;
  s.random_state = r.U64();
  s.time = r.F64();
  s.unscaled_time = r.F64();
  s.fixed_accumulated = r.F64();
  s.time_scale = r.F32();
  s.fixed_delta_time = r.F32();
  for (std::int32_t* v :
       {&s.ball, &s.graphics, &s.tutorial_done, &s.tutorial, &s.comic_seen, &s.rewarded_games})
    *v = r.I32();
  record.score = r.I64();
  if (!r.ok())
    return Fail(error, "the run record ends inside its start");
  auto finite_from_zero = [](double v) { return std::isfinite(v) && v >= 0; };
  // The step is tested in negated form because comparisons with NaN are false, so NaN fails as
  // well.
  if (!finite_from_zero(s.time) || !finite_from_zero(s.unscaled_time) ||
      !finite_from_zero(s.fixed_accumulated) || !finite_from_zero(s.time_scale) ||
      !(s.fixed_delta_time > 0 && s.fixed_delta_time <= 1))
    return Fail(error, "the run's clocks are out of range");

  const std::uint32_t checkpoints = r.U32();
  // The count is held against the bytes left before the list is resized, so a short input cannot
  // ask for a huge one. Dividing avoids the overflow that count * 4 could cause.
  if (!r.ok() || checkpoints > limits.max_checkpoints || checkpoints > r.left() / 4)
    return Fail(error, "the run's checkpoint list is too long or cut short");
  record.checkpoint_frames.resize(checkpoints);
  for (std::uint32_t& frame : record.checkpoint_frames)
    frame = r.U32();

  const std::uint32_t groups = r.U32();
  // A group is 16 bytes: repeat 4, seconds 8, steering 4.
  if (!r.ok() || groups > limits.max_frames || groups > r.left() / 16)
    return Fail(error, "the run's frame list is too long or cut short");
  for (std::uint32_t g = 0; g < groups; ++g) {
    const std::uint32_t repeat = r.U32();
    // Braces evaluate their items left to right, which the two reads depend on; function-call
    // arguments would have no such order.
    RunFrame frame{r.F64(), r.F32()};
    // This limits the expanded frames, not just the groups. With a limit of 100 and 90 frames
    // held, a repeat of 10 passes and 11 fails, so the subtraction never wraps.
    if (repeat == 0 || repeat > limits.max_frames - record.frames.size())
      return Fail(error, "the run has more than " + std::to_string(limits.max_frames) + " frames");
    if (!(frame.seconds >= 0 && frame.seconds <= Time::kMaximumFrameSeconds))
      return Fail(error, "a frame's time is out of range");
    // NaN is an accepted steering value, unlike NaN seconds, which fail the test above.
    if (!(std::isnan(frame.steering) || (frame.steering >= -1 && frame.steering <= 1)))
      return Fail(error, "a frame's steering is out of range");
    record.frames.insert(record.frames.end(), repeat, frame);
  }

  const std::uint32_t events = r.U32();
  if (!r.ok() || events > limits.max_events || events > r.left() / 10)
    return Fail(error, "the run's event list is too long or cut short");
  record.events.resize(events);
  for (RunEvent& event : record.events) {
    event.frame = r.U32();
    const std::uint8_t stage = r.U8();
    const std::uint8_t kind = r.U8();
    event.argument = r.I32();
    // The raw numbers are tested before the casts, so no unknown enum value enters the record.
    if (stage > 1 || kind > kLastRunEventKind)
      return Fail(error, "an event of the run is of no known kind");
    event.stage = static_cast<RunEventStage>(stage);
    event.kind = static_cast<RunEventKind>(kind);
  }
  if (!r.ok())
    return Fail(error, "the run record is cut short");
  if (r.left() != 0)
    return Fail(error, "the run record has bytes after its end");

  const std::size_t frame_count = record.frames.size();
  std::uint32_t last_checkpoint = 0;
  for (std::uint32_t frame : record.checkpoint_frames) {
    // Starting from 0 puts the first checkpoint at frame 1 or later. With 50 frames, 10 20 50
    // passes, while 10 10 or 51 fails.
    if (frame <= last_checkpoint || frame > frame_count)
      return Fail(error, "the run's checkpoint frames are not in order within its frames");
    last_checkpoint = frame;
  }
  if (record.score != static_cast<std::int64_t>(checkpoints))
    return Fail(error, "the run's score is not the number of checkpoints it passed");
  std::uint64_t last_event = 0;
  for (const RunEvent& event : record.events) {
    const bool in_frame = event.stage == RunEventStage::kInFrame;
    // Frame 0 is accepted only for an event after it, ahead of the first recorded frame. Equal
    // order values pass, so several events can share a frame and stage.
    if (event.frame > frame_count || (in_frame && event.frame == 0) ||
        EventOrder(event) < last_event)
      return Fail(error, "the run's events are not in order within its frames");
    last_event = EventOrder(event);
  }
  return true;
}

}  // namespace engine
