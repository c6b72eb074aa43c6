/*
 * Add folds interleaved stereo into a running sum of squares and moves it into a ring whenever a
 * block fills; RmsOfLast walks that ring back from the newest block. There is no locking, so the
 * two must not overlap.
 */
#include "engine/audio/output_meter.h"

#include <algorithm>
#include <cmath>

namespace engine {

OutputMeter::OutputMeter() : blocks_(kBlockCount, 0.0) {}

void OutputMeter::Add(const float* interleaved_stereo, std::size_t frames) {
  frames_ += frames;
  while (frames > 0) {
    // Stops at the block boundary: with 400 frames pending, 1000 new ones are taken as 80, 480 and
    // 440.
    const std::size_t count = std::min(frames, kBlockFrames - current_frames_);
    // One sum per channel: two independent add chains run twice as fast as one.
    double left = 0.0;
    double right = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
      const double l = interleaved_stereo[2 * i];
      const double r = interleaved_stereo[2 * i + 1];
      left += l * l;
      right += r * r;
    }
    current_sum_ += left + right;
    current_frames_ += count;
    interleaved_stereo += 2 * count;
    frames -= count;
    if (current_frames_ == kBlockFrames) {
      blocks_[next_block_] = current_sum_;
      next_block_ = (next_block_ + 1) % kBlockCount;
      filled_blocks_ = std::min(filled_blocks_ + 1, kBlockCount);
      current_sum_ = 0.0;
      current_frames_ = 0;
    }
  }
}

double OutputMeter::RmsOfLast(double seconds) const {
  constexpr double kBlockSeconds = 0.01;
  // Written as a negation so that NaN also returns 0.
  if (!(seconds > 0.0))
    return 0.0;
  // The small slack keeps e.g. 0.3 s from rounding up to 31 blocks.
  const double wanted = std::ceil(seconds / kBlockSeconds - 1e-6);
  // Compared as doubles first, because casting a huge or infinite count to an integer would be
  // undefined.
  const std::size_t count = wanted >= static_cast<double>(filled_blocks_)
                                ? filled_blocks_
                                : static_cast<std::size_t>(wanted);
  if (count == 0)
    return 0.0;
  double sum = 0.0;
  for (std::size_t i = 1; i <= count; ++i) {
    // next_block_ is the slot written next, so i = 1 is the newest block; adding kBlockCount keeps
    // the unsigned subtraction from wrapping.
    sum += blocks_[(next_block_ + kBlockCount - i) % kBlockCount];
  }
  return std::sqrt(sum / static_cast<double>(2 * kBlockFrames * count));
}

}  // namespace engine
