#include "platform/sdl/frame_pacer.h"

#include <bit>

namespace platform::sdl {

FramePacer::FramePacer(double display_hz, bool swap_waits, bool enabled)
    : period_(1.0 / (display_hz > 0 ? display_hz : 60.0)),
      enabled_(enabled),
      always_capping_(enabled && !swap_waits),
      capping_(always_capping_) {}

double FramePacer::AfterPresent(double now_seconds) {
  if (!enabled_)
    return 0;
  if (has_frame_start_) {
    // Measured from where the frame began rather than from the last present, the figure is the
    // same whether or not the pacer slept before it, so capping cannot feed its own verdict.
    bool fast_frame = now_seconds - frame_start_ < kFastFraction * period_;
    fast_frames_ = ((fast_frames_ << 1) | (fast_frame ? 1u : 0u)) & ((1u << kWindow) - 1);
  }
  bool was_capping = capping_;
  int fast = std::popcount(fast_frames_);
  capping_ = always_capping_ || fast >= kFastFramesToCap || (was_capping && fast > 0);
  if (!capping_) {
    has_frame_start_ = true;
    frame_start_ = now_seconds;
    return 0;
  }
  next_due_ = was_capping ? next_due_ + period_ : now_seconds + period_;
  // A frame that ran long (or a pause) starts the cadence again from now instead of rushing
  // several frames out to catch up.
  if (next_due_ < now_seconds)
    next_due_ = now_seconds;
  has_frame_start_ = true;
  frame_start_ = next_due_;
  return next_due_ - now_seconds;
}

}  // namespace platform::sdl
