#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels), samples_(std::move(samples)) {
  if (channels_ != 1 && channels_ != 2) {
    throw std::invalid_argument("audio clip '" + name_ + "': channel count must be 1 or 2");
  }
  if (samples_.size() % static_cast<std::size_t>(channels_) != 0) {
    throw std::invalid_argument("audio clip '" + name_ + "': sample count is not whole frames");
  }
  if (frames() > kMaxFrames) {
    throw std::invalid_argument("audio clip '" + name_ + "': too long");
  }
  if (!std::all_of(samples_.begin(), samples_.end(), [](float s) { return std::isfinite(s); })) {
    throw std::invalid_argument("audio clip '" + name_ + "': sample is not finite");
  }
}

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, int channels,
                                                   std::vector<float> samples) {
  return std::make_shared<const AudioClip>(std::move(name), channels, std::move(samples));
}

}  // namespace engine
