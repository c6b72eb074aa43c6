// Loudness record of the mixed output for tests and debugging: sums of squares per 10 ms block
// over the last 60 s, so the RMS of any recent stretch can be read back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class OutputMeter {
 public:
  static constexpr std::size_t kBlockFrames = 480;  // 10 ms at 48 kHz
  static constexpr std::size_t kBlockCount = 6000;  // 60 s

  OutputMeter();

  void Add(const float* interleaved_stereo, std::size_t frames);

  // RMS over both channels of the last `seconds` of output, rounded up to whole blocks and
  // limited to what was recorded; the block still being filled is not counted. 0 before the
  // first block is complete.
  double RmsOfLast(double seconds) const;

  std::uint64_t frames() const { return frames_; }

 private:
  std::vector<double> blocks_;  // ring of per-block sums of squares
  std::size_t next_block_ = 0;
  std::size_t filled_blocks_ = 0;
  double current_sum_ = 0.0;
  std::size_t current_frames_ = 0;
  std::uint64_t frames_ = 0;
};

}  // namespace engine
