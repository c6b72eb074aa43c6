#include "platform/sdl/frame_pacer.h"

namespace platform::sdl {

FramePacer::FramePacer(double display_hz, bool swap_waits, bool enabled)
    : period_(1.0 / (display_hz > 0 ? display_hz : 60.0)),
      enabled_(enabled),
      capping_(enabled && !swap_waits) {}

double FramePacer::AfterPresent(double now_seconds) {
  if (!enabled_)
    return 0;
  if (!capping_) {
    if (has_last_ && now_seconds - last_present_ < kFastFraction * period_) {
      if (++fast_presents_ >= kFastPresentsToCap)
        capping_ = true;
    } else {
      fast_presents_ = 0;
    }
    has_last_ = true;
    last_present_ = now_seconds;
    if (!capping_)
      return 0;
    next_due_ = now_seconds;
  }
  next_due_ += period_;
  // A frame that ran long (or a pause) starts the cadence again from now instead of rushing
  // several frames out to catch up.
  if (next_due_ < now_seconds)
    next_due_ = now_seconds;
  return next_due_ - now_seconds;
}

}  // namespace platform::sdl
