// A named block of 16-bit PCM samples at the engine's fixed 48 kHz rate, mono or stereo, shared
// read-only between the voices that play it. A clip can be made before its samples (music that
// is synthesized while the game already runs): its length is known at once, and it sounds from
// the moment they are filled in, and it can give them up again (music nobody hears for a while)
// and be filled anew later. A clip can also be streamed: its frames are made as voices play them
// (see AudioStream), so none are stored.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/audio_stream.h"

namespace engine {

class AudioClip {
 public:
  static constexpr int kSampleRateHz = 48000;
  // Voice positions are 32.32 fixed point in frames, so a clip may hold at most 2^31 frames
  // (about 12 hours).
  static constexpr std::size_t kMaxFrames = std::size_t{1} << 31;
  // A float sample s is stored as round(s * kFullScale), clipped to the 16-bit range as the output
  // would clip it anyway; binary fractions such as 0.25 are stored exactly.
  static constexpr float kFullScale = 32768.0f;

  // `samples` is interleaved (L, R, L, R, ... for stereo). Throws std::invalid_argument when
  // `channels` is not 1 or 2, the sample count is not a whole number of frames, the clip is
  // longer than kMaxFrames, or a sample is not finite.
  AudioClip(std::string name, int channels, std::span<const float> samples);
  // A clip of `frames` frames whose samples come later through Fill; until then it is silent and
  // a voice playing it waits at its start. Throws as above.
  AudioClip(std::string name, int channels, std::size_t frames);

  static std::shared_ptr<const AudioClip> Create(std::string name, int channels,
                                                 std::span<const float> samples);
  static std::shared_ptr<AudioClip> CreateUnfilled(std::string name, int channels,
                                                   std::size_t frames);

  // Stores the samples of an unfilled clip; may run on any thread while voices play the clip.
  // Throws std::invalid_argument when the count is not channels * frames or a sample is not
  // finite, std::logic_error when the clip already has its samples.
  void Fill(std::span<const float> samples);
  // Fill with samples already stored as EncodeSample makes them, for a caller that encodes a
  // long clip a part at a time. Throws as Fill does on a wrong count or a filled clip.
  void FillEncoded(std::vector<std::int16_t> samples);
  // A finite float sample as the clip stores it: rounded half away from zero in plain
  // arithmetic, which vectorizes (lrint is a call a sample), and clipped to 16 bits.
  static std::int16_t EncodeSample(float s) {
    const float scaled = std::clamp(s * kFullScale, float{INT16_MIN}, float{INT16_MAX});
    return static_cast<std::int16_t>(scaled + (scaled < 0.0f ? -0.5f : 0.5f));
  }
  // Fills an unfilled clip with a stream of its frames instead of samples; may run on any thread
  // while voices play the clip. Throws std::invalid_argument for a null stream, std::logic_error
  // when the clip already has its samples or stream.
  void SetStream(std::shared_ptr<AudioStream> stream);
  // Frees the samples or the stream and makes the clip unfilled again, to be filled anew. Only
  // while nothing reads them: no playing voice is on the clip, no Fill runs, and the next Fill
  // is ordered after this call (by a lock or a thread start).
  void DropSamples();

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  std::size_t frames() const { return frames_; }
  double seconds() const { return static_cast<double>(frames_) / kSampleRateHz; }
  bool filled() const { return filled_.load(std::memory_order_acquire); }
  // The stored samples, interleaved; empty until filled and for a streamed clip.
  std::span<const std::int16_t> samples() const;
  // The stream of a filled streamed clip, else null.
  std::shared_ptr<AudioStream> stream() const;
  // The samples as floats in [-1, 1], for analysis and export; empty until filled. A streamed
  // clip's are read from its first frame through a reader of its own (std::logic_error when
  // none is free) and are the frames as made, not rounded to 16 bits.
  std::vector<float> DecodeSamples() const;

 private:
  std::string name_;
  int channels_;
  std::size_t frames_;
  std::vector<std::int16_t> samples_;
  std::shared_ptr<AudioStream> stream_;
  std::atomic<bool> filled_{false};
};

}  // namespace engine
