/*
 * Stores audio as 16-bit samples, or points to a stream that makes them, and hands either out once
 * a single flag says it is ready. Constructors check the shape and fix the length; Fill,
 * FillEncoded or SetStream then supplies the content and sets filled_ last with release order.
 * samples() and stream() load the flag with acquire order before touching the content, which lets
 * a filling thread and a playing thread share a clip without a lock. DropSamples goes back to the
 * unfilled state and needs the caller to keep readers away.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace engine {

AudioClip::AudioClip(std::string name, int channels, std::size_t frames)
    : name_(std::move(name)), channels_(channels), frames_(frames) {
  if (channels_ != 1 && channels_ != 2) {
    throw std::invalid_argument("audio clip '" + name_ + "': channel count must be 1 or 2");
  }
  if (frames_ > kMaxFrames) {
    throw std::invalid_argument("audio clip '" + name_ + "': too long");
  }
}

AudioClip::AudioClip(std::string name, int channels, std::span<const float> samples)
    : AudioClip(std::move(name), channels,
                samples.size() / static_cast<std::size_t>(channels == 2 ? 2 : 1)) {
  // The delegated constructor has already rejected other channel counts, so this cannot divide by
  // zero. The frame count it was given was rounded down, so 5 stereo samples arrive here as 2
  // frames and the remainder of 1 throws.
  if (samples.size() % static_cast<std::size_t>(channels_) != 0) {
    throw std::invalid_argument("audio clip '" + name_ + "': sample count is not whole frames");
  }
  Fill(samples);
}

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, int channels,
                                                   std::span<const float> samples) {
  return std::make_shared<const AudioClip>(std::move(name), channels, samples);
}

std::shared_ptr<AudioClip> AudioClip::CreateUnfilled(std::string name, int channels,
                                                     std::size_t frames) {
  return std::make_shared<AudioClip>(std::move(name), channels, frames);
}

void AudioClip::Fill(std::span<const float> samples) {
  if (filled())
    throw std::logic_error("audio clip '" + name_ + "': already filled");
  if (samples.size() != frames_ * static_cast<std::size_t>(channels_)) {
    throw std::invalid_argument("audio clip '" + name_ + "': " + std::to_string(samples.size()) +
                                " samples for " + std::to_string(frames_) + " frames");
  }
  // A NaN would pass through the clamp in EncodeSample, and converting it to an integer is
  // undefined. The checks come before samples_ changes, so a rejected call leaves the clip
  // unfilled.
  if (!std::all_of(samples.begin(), samples.end(), [](float s) { return std::isfinite(s); })) {
    throw std::invalid_argument("audio clip '" + name_ + "': sample is not finite");
  }
  samples_.resize(samples.size());
  // 0.25 becomes 8192, while 1.0 scales to 32768 and is clipped to 32767.
  std::transform(samples.begin(), samples.end(), samples_.begin(), EncodeSample);
  // Voices on the mixer's thread read samples_ only after they see this.
  filled_.store(true, std::memory_order_release);
}

void AudioClip::FillEncoded(std::vector<std::int16_t> samples) {
  if (filled())
    throw std::logic_error("audio clip '" + name_ + "': already filled");
  if (samples.size() != frames_ * static_cast<std::size_t>(channels_)) {
    throw std::invalid_argument("audio clip '" + name_ + "': " + std::to_string(samples.size()) +
                                " samples for " + std::to_string(frames_) + " frames");
  }
  samples_ = std::move(samples);
  filled_.store(true, std::memory_order_release);
}

void AudioClip::SetStream(std::shared_ptr<AudioStream> stream) {
  if (!stream)
    throw std::invalid_argument("audio clip '" + name_ + "': no stream");
  if (filled())
    throw std::logic_error("audio clip '" + name_ + "': already filled");
  // samples_ stays empty here, and that emptiness is how a voice tells a streamed clip from a
  // stored one.
  stream_ = std::move(stream);
  filled_.store(true, std::memory_order_release);
}

void AudioClip::DropSamples() {
  // Nobody reads the samples now, so the order of these matters only to the next Fill, which
  // the caller orders after this call.
  filled_.store(false, std::memory_order_relaxed);
  // Swapping with a temporary frees the memory, which clear() would not do.
  std::vector<std::int16_t>().swap(samples_);
  stream_.reset();
}

std::span<const std::int16_t> AudioClip::samples() const {
  if (!filled())
    return {};
  return samples_;
}

std::shared_ptr<AudioStream> AudioClip::stream() const {
  if (!filled())
    return nullptr;
  return stream_;
}

std::vector<float> AudioClip::DecodeSamples() const {
  if (const std::shared_ptr<AudioStream> streamed = stream()) {
    AudioStream::Reader* reader = streamed->Acquire();
    if (!reader)
      throw std::logic_error("audio clip '" + name_ + "': every reader of its stream is in use");
    std::vector<float> made(frames_ * static_cast<std::size_t>(channels_));
    // Seek needs a frame below the length, and an empty clip has none.
    if (frames_ > 0) {
      reader->Seek(0);
      reader->Read(made.data(), frames_);
    }
    streamed->Release(reader);
    return made;
  }
  const std::span<const std::int16_t> stored = samples();
  std::vector<float> decoded(stored.size());
  std::transform(stored.begin(), stored.end(), decoded.begin(),
                 [](std::int16_t s) { return static_cast<float>(s) / kFullScale; });
  return decoded;
}

}  // namespace engine
