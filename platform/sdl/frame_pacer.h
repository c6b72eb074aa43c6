// Holds presents to the display's rate when swapping does not wait for it: no vsync at all, or
// a vsync request that the driver accepted and ignores (a virtual display, some compositors).
#pragma once

#include <cstdint>

namespace platform::sdl {

class FramePacer {
 public:
  // The verdict looks at this many recent frames, so a stall or two does not decide it.
  static constexpr int kWindow = 8;
  // A frame whose own time (from its start to its present's return, the pacer's sleep left
  // out) is under this part of the period did not wait for the display: a swap that waits
  // returns on the display's beat, a whole period after the frame began.
  static constexpr double kFastFraction = 0.75;
  // This many such frames in the window switch the cap on (a swap that waits but has a spare
  // buffer returns early now and then, not this often); a window without any switches it off.
  // Between the two the cap holds, so frames that are only now and then fast keep it steady.
  static constexpr int kFastFramesToCap = 3;

  // `display_hz` <= 0 means unknown and is taken as 60. With `swap_waits` false the cap is on
  // from the start and stays on; with `enabled` false the pacer never sleeps (benchmarks).
  FramePacer(double display_hz, bool swap_waits, bool enabled = true);

  // Called right after a present that returned at `now_seconds`; returns how long to sleep
  // before starting the next frame.
  double AfterPresent(double now_seconds);
  bool capping() const { return capping_; }
  double period_seconds() const { return period_; }

 private:
  double period_;
  bool enabled_;
  bool always_capping_;
  bool capping_;
  bool has_frame_start_ = false;
  double frame_start_ = 0;
  double next_due_ = 0;
  // One bit a frame, newest lowest: set when that frame was fast.
  std::uint32_t fast_frames_ = 0;
};

}  // namespace platform::sdl
