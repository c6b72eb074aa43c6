// The clocks of a frame: scaled and unscaled frame time, the fixed physics step, real time since
// start and the engine time scale.
#pragma once

namespace engine {

class Time {
 public:
  // A frame longer than this (a stall, a breakpoint) counts as this long, so the game slows down
  // instead of leaping; the physics step count per frame is bounded by it too.
  static constexpr double kMaximumFrameSeconds = 1.0 / 3.0;

  // Scaled frame time; inside the physics step it is the fixed step, as gameplay code expects.
  float delta_time() const { return in_fixed_step_ ? fixed_delta_time_ : delta_time_; }
  float unscaled_delta_time() const { return unscaled_delta_time_; }
  // This frame's wall time exactly as the clocks took it (after the limit), for a recording
  // that must put the same frame through them again.
  double unscaled_delta_seconds() const { return unscaled_delta_seconds_; }
  float fixed_delta_time() const { return fixed_delta_time_; }
  void SetFixedDeltaTime(float seconds) { fixed_delta_time_ = seconds; }
  float time_scale() const { return time_scale_; }
  void SetTimeScale(float scale) { time_scale_ = scale < 0 ? 0 : scale; }

  // Scaled and unscaled time since launch, in seconds.
  double time() const { return time_; }
  double unscaled_time() const { return unscaled_time_; }
  double realtime_since_startup() const { return unscaled_time_; }
  long frame_count() const { return frame_count_; }

  // Starts a frame that lasted `real_seconds` of wall time.
  void BeginFrame(double real_seconds) {
    if (real_seconds < 0)
      real_seconds = 0;
    if (real_seconds > kMaximumFrameSeconds)
      real_seconds = kMaximumFrameSeconds;
    unscaled_delta_seconds_ = real_seconds;
    unscaled_delta_time_ = static_cast<float>(real_seconds);
    delta_time_ = static_cast<float>(real_seconds * time_scale_);
    unscaled_time_ += real_seconds;
    time_ += real_seconds * time_scale_;
    ++frame_count_;
  }
  void SetInFixedStep(bool in_step) { in_fixed_step_ = in_step; }
  // Puts the clocks since launch where a recorded run found them (see ClockState).
  void RestoreSinceLaunch(double scaled_seconds, double unscaled_seconds) {
    time_ = scaled_seconds;
    unscaled_time_ = unscaled_seconds;
  }

 private:
  float delta_time_ = 0;
  float unscaled_delta_time_ = 0;
  double unscaled_delta_seconds_ = 0;
  float fixed_delta_time_ = 0.02f;
  float time_scale_ = 1;
  double time_ = 0;
  double unscaled_time_ = 0;
  long frame_count_ = 0;
  bool in_fixed_step_ = false;
};

// Turns scaled frame time into whole physics steps; the remainder carries to the next frame.
class FixedStep {
 public:
  void Accumulate(double scaled_seconds) { accumulator_ += scaled_seconds; }
  // True while another whole step of `step_seconds` is due; consumes it.
  bool TakeStep(double step_seconds) {
    if (step_seconds <= 0 || accumulator_ + kEpsilon < step_seconds)
      return false;
    accumulator_ -= step_seconds;
    if (accumulator_ < 0)
      accumulator_ = 0;
    return true;
  }
  double accumulated() const { return accumulator_; }
  void Restore(double accumulated) { accumulator_ = accumulated; }

 private:
  // Frame times like 1/60 s summed in doubles land a hair below a whole step; without this a
  // 60 Hz frame against a 60 Hz step would now and then run zero steps and then two.
  static constexpr double kEpsilon = 1e-9;
  double accumulator_ = 0;
};

// Where the clocks stand between two frames. Delayed calls fall due by the clocks since launch and
// physics steps by the accumulator, so a recorded run that is to fall out the same in a replay
// starts from the state it found, whatever came before it.
struct ClockState {
  double time = 0;
  double unscaled_time = 0;
  double fixed_accumulated = 0;
  float time_scale = 1;
  float fixed_delta_time = 0.02f;
  friend bool operator==(const ClockState&, const ClockState&) = default;
};

}  // namespace engine
