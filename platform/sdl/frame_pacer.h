// Holds presents to the display's rate when swapping does not wait for it: no vsync at all, or
// a vsync request that the driver accepted and ignores (a virtual display, some compositors).
#pragma once

namespace platform::sdl {

class FramePacer {
 public:
  // Presents this much faster than the display's period count as "not waiting".
  static constexpr double kFastFraction = 0.5;
  // This many such presents in a row switch the cap on; one slow frame is not a verdict.
  static constexpr int kFastPresentsToCap = 10;

  // `display_hz` <= 0 means unknown and is taken as 60. With `swap_waits` false the cap is on
  // from the start; with `enabled` false the pacer never sleeps (benchmarks).
  FramePacer(double display_hz, bool swap_waits, bool enabled = true);

  // Called right after a present that returned at `now_seconds`; returns how long to sleep
  // before starting the next frame.
  double AfterPresent(double now_seconds);
  bool capping() const { return capping_; }
  double period_seconds() const { return period_; }

 private:
  double period_;
  bool enabled_;
  bool capping_;
  bool has_last_ = false;
  double last_present_ = 0;
  double next_due_ = 0;
  int fast_presents_ = 0;
};

}  // namespace platform::sdl
