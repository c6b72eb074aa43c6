// A named, immutable block of PCM float samples at the engine's fixed 48 kHz rate, mono or
// stereo; shared read-only between the voices that play it.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  static constexpr int kSampleRateHz = 48000;
  // Voice positions are 32.32 fixed point in frames, so a clip may hold at most 2^31 frames
  // (about 12 hours).
  static constexpr std::size_t kMaxFrames = std::size_t{1} << 31;

  // `samples` is interleaved (L, R, L, R, ... for stereo). Throws std::invalid_argument when
  // `channels` is not 1 or 2, the sample count is not a whole number of frames, the clip is
  // longer than kMaxFrames, or a sample is not finite.
  AudioClip(std::string name, int channels, std::vector<float> samples);

  static std::shared_ptr<const AudioClip> Create(std::string name, int channels,
                                                 std::vector<float> samples);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  std::size_t frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
  double seconds() const { return static_cast<double>(frames()) / kSampleRateHz; }
  std::span<const float> samples() const { return samples_; }

 private:
  std::string name_;
  int channels_;
  std::vector<float> samples_;
};

}  // namespace engine
