/*
 * Resamples a clip into an interleaved stereo buffer by linear interpolation, adding to what is
 * already there. Mix and Skip expect a playing voice on a filled clip; both settle the gain
 * through AimGain, then move a 32.32 fixed-point position, with or without making sound. Stored
 * clips are read straight from their 16-bit samples, while streamed clips pass through a float
 * window that FillWindow keeps under the position. WrapOrEnd handles the clip's end for both. Play
 * sets pending flags that later blocks use up, so a new start jumps to its gain and a streamed one
 * seeks its reader.
 */
#include "engine/audio/audio_voice.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

constexpr int kFractionBits = 32;
constexpr std::uint64_t kOneFrame = std::uint64_t{1} << kFractionBits;
constexpr std::uint64_t kFractionMask = kOneFrame - 1;
constexpr float kFractionScale = 1.0f / static_cast<float>(kOneFrame);
constexpr float kSampleScale = 1.0f / AudioClip::kFullScale;
// Keeps `frames * step_` well inside 64 bits when skipping ahead without mixing.
constexpr std::size_t kMaxSkipFrames = std::size_t{1} << 24;

std::uint64_t ClipEnd(const AudioClip& clip) {
  return static_cast<std::uint64_t>(clip.frames()) << kFractionBits;
}

}  // namespace

AudioVoice::AudioVoice(Key, AudioGroupId output, std::uint32_t group_count)
    : output_(output), group_count_(group_count) {}

AudioVoice::StreamReading::StreamReading(StreamReading&& other) noexcept
    : stream_(std::move(other.stream_)), reader_(std::exchange(other.reader_, nullptr)) {}

AudioVoice::StreamReading& AudioVoice::StreamReading::operator=(StreamReading&& other) noexcept {
  if (this != &other) {
    Release();
    stream_ = std::move(other.stream_);
    reader_ = std::exchange(other.reader_, nullptr);
  }
  return *this;
}

bool AudioVoice::StreamReading::Take(std::shared_ptr<AudioStream> stream) {
  Release();
  if (!stream)
    return false;
  reader_ = stream->Acquire();
  // The stream is kept only along with a reader, so a non-null reader_ means stream_ is there to
  // take it back.
  if (reader_)
    stream_ = std::move(stream);
  return reader_ != nullptr;
}

void AudioVoice::StreamReading::Release() {
  // The reader goes back before stream_ lets go, since that may be the last reference to the
  // stream.
  if (reader_)
    stream_->Release(reader_);
  reader_ = nullptr;
  stream_.reset();
}

void AudioVoice::SetClip(std::shared_ptr<const AudioClip> clip) {
  Stop();
  clip_ = std::move(clip);
}

void AudioVoice::Play() {
  // Refusing an empty clip keeps its end above zero, which the subtraction of one frame in the
  // mixing loops and the modulo in WrapOrEnd depend on.
  if (!clip_ || clip_->frames() == 0)
    return;
  playing_ = true;
  start_pending_ = true;
  position_ = 0;
  // A restart may keep the reader it holds, so the next FillWindow has to send it back to the
  // first frame.
  seek_pending_ = true;
}

void AudioVoice::Stop() {
  playing_ = false;
  position_ = 0;
  // The stream may be dropped once nothing plays it; a later Play takes a reader afresh.
  reading_.Release();
}

void AudioVoice::SetPan(float pan) {
  pan_ = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
  left_gain_ = std::min(1.0f, 1.0f - pan_);
  right_gain_ = std::min(1.0f, 1.0f + pan_);
}

void AudioVoice::SetVolume(float volume) {
  volume_ = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
}

void AudioVoice::SetPitch(float rate) {
  pitch_ = rate > 0.0f ? std::min(rate, kMaxPitch) : 0.0f;
  // Pitch 1.5 gives 1.5 * 2^32 = 6442450944, and the limit of 16 gives 2^36. A rate so small that
  // it rounds to step 0 counts as halted.
  step_ = static_cast<std::uint64_t>(std::llround(static_cast<double>(pitch_) * kOneFrame));
}

bool AudioVoice::SetOutput(AudioGroupId group) {
  if (group.index >= group_count_)
    return false;
  output_ = group;
  return true;
}

double AudioVoice::position_seconds() const {
  return static_cast<double>(position_) / static_cast<double>(kOneFrame) / AudioClip::kSampleRateHz;
}

void AudioVoice::SetPositionSeconds(double seconds) {
  seek_pending_ = true;
  if (!clip_ || !(seconds > 0.0)) {
    position_ = 0;
    return;
  }
  const double end = static_cast<double>(ClipEnd(*clip_));
  double fixed = seconds * AudioClip::kSampleRateHz * static_cast<double>(kOneFrame);
  // With a 1 second clip, 1.5 seconds becomes 0.5 when looping. Otherwise the position rests on
  // the end, and the next block that moves the voice stops it.
  if (fixed >= end)
    fixed = loop_ ? std::fmod(fixed, end) : end;
  position_ = static_cast<std::uint64_t>(fixed);
}

void AudioVoice::AimGain(float target_gain) {
  if (start_pending_) {
    start_pending_ = false;
    gain_ = target_gain;
    ramp_target_ = target_gain;
    ramp_left_ = 0;
  } else if (target_gain != ramp_target_) {
    // The test is against the target and not the present gain, so repeating a target block after
    // block does not restart the ramp. A new target starts from wherever the gain is: from 1 to
    // 0.5 the step is -0.5 / 64 = -0.0078125.
    ramp_target_ = target_gain;
    ramp_step_ = (target_gain - gain_) / static_cast<float>(kGainRampFrames);
    ramp_left_ = kGainRampFrames;
  }
}

void AudioVoice::Mix(float* out, std::size_t frames, float target_gain) {
  AimGain(target_gain);

  std::size_t done = 0;
  while (done < frames && playing_) {
    // Nothing would be heard, so the position moves without mixing. A disabled or zero-pitch voice
    // stays put.
    if (ramp_left_ == 0 && gain_ == 0.0f) {
      if (!Halted())
        AdvanceSilently(frames - done);
      return;
    }
    std::size_t count = frames - done;
    float gain_step = 0.0f;
    if (ramp_left_ > 0) {
      // Ends the run where the ramp ends: with 64 ramp frames left, a 256-frame block is mixed as
      // 64 and then 192.
      count = std::min<std::size_t>(count, ramp_left_);
      gain_step = ramp_step_;
    }
    float gain = gain_;
    const std::size_t mixed = MixFrames(out + 2 * done, count, gain, gain_step);
    // A streamed voice with no reader free waits where it is.
    if (mixed == 0)
      return;
    if (ramp_left_ > 0) {
      ramp_left_ -= static_cast<std::uint32_t>(mixed);
      // Landing on the exact target clears the rounding of the repeated additions; otherwise a
      // fade to 0 could miss the silence test above.
      gain_ = ramp_left_ == 0 ? ramp_target_ : gain;
    }
    done += mixed;
  }
}

std::size_t AudioVoice::MixFrames(float* out, std::size_t frames, float& gain, float gain_step) {
  if (clip_->samples().empty())
    return MixStreamFrames(out, frames, gain, gain_step);
  const std::uint64_t end = ClipEnd(*clip_);
  // Below this position both interpolation taps lie inside the clip.
  const std::uint64_t inner_end = end - kOneFrame;
  if (position_ >= end) {
    WrapOrEnd();
    if (!playing_)
      return 0;
  }
  std::size_t done = 0;
  while (done < frames) {
    if (position_ < inner_end) {
      std::size_t count = frames - done;
      if (step_ > 0) {
        // Rounds up to the frames that start below inner_end: with 2.5 frames left at a step of 1,
        // that is 3, at offsets 0, 1 and 2. Step 0 would divide by zero and never gets there, so
        // it keeps the whole count.
        count = static_cast<std::size_t>(
            std::min<std::uint64_t>(count, (inner_end - position_ + step_ - 1) / step_));
      }
      float* run = out + 2 * done;
      const bool ramp = gain_step != 0.0f;
      if (clip_->channels() == 1) {
        ramp ? MixRun<1, true>(run, count, gain, gain_step)
             : MixRun<1, false>(run, count, gain, gain_step);
      } else {
        ramp ? MixRun<2, true>(run, count, gain, gain_step)
             : MixRun<2, false>(run, count, gain, gain_step);
      }
      done += count;
    } else {
      MixLastFrame(out + 2 * done, gain);
      gain += gain_step;
      position_ += step_;
      ++done;
    }
    if (position_ >= end) {
      WrapOrEnd();
      if (!playing_)
        break;
    }
  }
  return done;
}

// Channel count and ramp are template arguments, so the loop does not branch on them. The caller
// must pick a count whose positions start below the clip's last frame, because the loop reads one
// frame ahead without checking.
template <int kChannels, bool kRamp>
void AudioVoice::MixRun(float* __restrict out, std::size_t frames, float& gain, float gain_step) {
  const std::int16_t* __restrict data = clip_->samples().data();
  const std::uint64_t step = step_;
  std::uint64_t position = position_;
  float g = gain;
  const float left_gain = left_gain_, right_gain = right_gain_;
  for (std::size_t i = 0; i < frames; ++i) {
    // At position 10.25 in stereo the tap is sample 20 and t is 0.25, so left lies a quarter of
    // the way from sample 20 to sample 22.
    const std::int16_t* tap = data + (position >> kFractionBits) * kChannels;
    const float t =
        static_cast<float>(static_cast<std::uint32_t>(position & kFractionMask)) * kFractionScale;
    const float scaled = g * kSampleScale;
    const float left0 = tap[0];
    const float left = left0 + (static_cast<float>(tap[kChannels]) - left0) * t;
    if constexpr (kChannels == 1) {
      out[2 * i] += left * scaled * left_gain;
      out[2 * i + 1] += left * scaled * right_gain;
    } else {
      const float right0 = tap[1];
      const float right = right0 + (static_cast<float>(tap[3]) - right0) * t;
      out[2 * i] += left * scaled * left_gain;
      out[2 * i + 1] += right * scaled * right_gain;
    }
    position += step;
    // A steady gain gets its own loop: the add is a loop-carried dependency that would otherwise
    // bound the whole loop.
    if constexpr (kRamp)
      g += gain_step;
  }
  position_ = position;
  gain = g;
}

void AudioVoice::MixLastFrame(float* out, float gain) {
  // The last frame interpolates towards the loop start, or towards the silence after the clip.
  const std::span<const std::int16_t> data = clip_->samples();
  const int channels = clip_->channels();
  const std::size_t last = data.size() - static_cast<std::size_t>(channels);
  const float t =
      static_cast<float>(static_cast<std::uint32_t>(position_ & kFractionMask)) * kFractionScale;
  float values[2] = {};
  for (int c = 0; c < channels; ++c) {
    const float from = data[last + static_cast<std::size_t>(c)];
    const float to = loop_ ? static_cast<float>(data[static_cast<std::size_t>(c)]) : 0.0f;
    values[c] = (from + (to - from) * t) * gain * kSampleScale;
  }
  out[0] += values[0] * left_gain_;
  out[1] += values[channels - 1] * right_gain_;
}

void AudioVoice::Skip(std::size_t frames, float target_gain) {
  AimGain(target_gain);
  // A ramp runs its course first, as a mixed one would (a fading voice still moves on).
  if (ramp_left_ > 0 && playing_) {
    const std::size_t count = std::min<std::size_t>(frames, ramp_left_);
    AdvanceSilently(count);
    ramp_left_ -= static_cast<std::uint32_t>(count);
    gain_ = ramp_left_ == 0 ? ramp_target_ : gain_ + ramp_step_ * static_cast<float>(count);
    frames -= count;
  }
  // Moves what is left after the ramp: of 100 frames with 64 of ramp left, 36 pass here. A halted
  // voice that has finished fading stays where it is.
  if (frames > 0 && ramp_left_ == 0 && !(gain_ == 0.0f && Halted()))
    AdvanceSilently(frames);
}

void AudioVoice::AdvanceSilently(std::size_t frames) {
  if (clip_->samples().empty()) {
    AdvanceStreamSilently(frames);
    return;
  }
  while (frames > 0 && playing_) {
    const std::size_t count = std::min(frames, kMaxSkipFrames);
    // 2^24 frames at pitch 16 add 2^60, so a position up to 2^63 cannot overflow.
    position_ += static_cast<std::uint64_t>(count) * step_;
    if (position_ >= ClipEnd(*clip_))
      WrapOrEnd();
    frames -= count;
  }
}

void AudioVoice::WrapOrEnd() {
  if (loop_) {
    const std::uint64_t end = ClipEnd(*clip_);
    // A step can pass the end more than once: in a 1000-frame clip, position 2500.5 becomes 500.5
    // and the base moves back by 2000. Moving both by the same amount keeps their distance, so the
    // window's frames stay usable across the loop. The base must change first, while position_
    // still holds the overshoot.
    window_base_ -= static_cast<std::int64_t>((position_ / end) * clip_->frames());
    position_ %= end;
  } else {
    Stop();
  }
}

std::size_t AudioVoice::MixStreamFrames(float* out, std::size_t frames, float& gain,
                                        float gain_step) {
  const std::uint64_t end = ClipEnd(*clip_);
  const std::uint64_t inner_end = end - kOneFrame;
  if (position_ >= end) {
    WrapOrEnd();
    if (!playing_)
      return 0;
  }
  std::size_t done = 0;
  while (done < frames) {
    if (!FillWindow())
      break;
    if (position_ < inner_end) {
      // Below this position both interpolation taps lie inside the window and the clip.
      const std::uint64_t window_inner_end =
          static_cast<std::uint64_t>(window_base_ + static_cast<std::int64_t>(window_frames_) - 1)
          << kFractionBits;
      // Stops at the nearer of the clip's last frame and the window's: with base 100 and 256
      // frames held, the window's last is 355. FillWindow has made sure of two frames, so the
      // limit lies ahead of the position and the count is at least 1 here.
      const std::uint64_t limit = std::min(inner_end, window_inner_end);
      std::size_t count = frames - done;
      if (step_ > 0) {
        count = static_cast<std::size_t>(
            std::min<std::uint64_t>(count, (limit - position_ + step_ - 1) / step_));
      }
      float* run = out + 2 * done;
      const bool ramp = gain_step != 0.0f;
      if (clip_->channels() == 1) {
        ramp ? MixStreamRun<1, true>(run, count, gain, gain_step)
             : MixStreamRun<1, false>(run, count, gain, gain_step);
      } else {
        ramp ? MixStreamRun<2, true>(run, count, gain, gain_step)
             : MixStreamRun<2, false>(run, count, gain, gain_step);
      }
      done += count;
    } else {
      MixStreamLastFrame(out + 2 * done, gain);
      gain += gain_step;
      position_ += step_;
      ++done;
    }
    if (position_ >= end) {
      WrapOrEnd();
      if (!playing_)
        break;
    }
  }
  return done;
}

template <int kChannels, bool kRamp>
void AudioVoice::MixStreamRun(float* __restrict out, std::size_t frames, float& gain,
                              float gain_step) {
  const float* __restrict data = window_.data();
  const std::uint64_t step = step_;
  // Unsigned arithmetic wraps, so a base behind the clip's start still gives the right offset.
  const std::uint64_t base = static_cast<std::uint64_t>(window_base_) << kFractionBits;
  // With base -10 and position 3.5 the offset is 13.5 frames. Stream samples are already floats,
  // so the gain needs no kSampleScale.
  std::uint64_t offset = position_ - base;
  float g = gain;
  const float left_gain = left_gain_, right_gain = right_gain_;
  for (std::size_t i = 0; i < frames; ++i) {
    const float* tap = data + (offset >> kFractionBits) * kChannels;
    const float t =
        static_cast<float>(static_cast<std::uint32_t>(offset & kFractionMask)) * kFractionScale;
    const float left0 = tap[0];
    const float left = left0 + (tap[kChannels] - left0) * t;
    if constexpr (kChannels == 1) {
      out[2 * i] += left * g * left_gain;
      out[2 * i + 1] += left * g * right_gain;
    } else {
      const float right0 = tap[1];
      const float right = right0 + (tap[3] - right0) * t;
      out[2 * i] += left * g * left_gain;
      out[2 * i + 1] += right * g * right_gain;
    }
    offset += step;
    if constexpr (kRamp)
      g += gain_step;
  }
  position_ = base + offset;
  gain = g;
}

void AudioVoice::MixStreamLastFrame(float* out, float gain) {
  // The last frame interpolates towards the stream's next time round, or towards silence.
  const int channels = clip_->channels();
  // Signed, because the base is negative when the window began before the last wrap.
  const auto at = static_cast<std::size_t>(static_cast<std::int64_t>(position_ >> kFractionBits) -
                                           window_base_);
  const float* tap = window_.data() + at * static_cast<std::size_t>(channels);
  const float t =
      static_cast<float>(static_cast<std::uint32_t>(position_ & kFractionMask)) * kFractionScale;
  float values[2] = {};
  for (int c = 0; c < channels; ++c) {
    const float from = tap[c];
    const float to = loop_ ? tap[channels + c] : 0.0f;
    values[c] = (from + (to - from) * t) * gain;
  }
  out[0] += values[0] * left_gain_;
  out[1] += values[channels - 1] * right_gain_;
}

bool AudioVoice::FillWindow() {
  if (!reading_.reader()) {
    if (!reading_.Take(clip_->stream()))
      return false;
    seek_pending_ = true;
  }
  AudioStream::Reader& reader = *reading_.reader();
  const auto channels = static_cast<std::size_t>(clip_->channels());
  const auto frame = static_cast<std::int64_t>(position_ >> kFractionBits);
  // The reader's next frame is the one just after the window, and Read only runs forward, so a
  // jump or a step back needs a Seek and an empty window.
  if (seek_pending_ || frame < window_base_) {
    seek_pending_ = false;
    reader.Seek(static_cast<std::size_t>(frame));
    window_base_ = frame;
    window_frames_ = 0;
  }
  const std::int64_t window_end = window_base_ + static_cast<std::int64_t>(window_frames_);
  if (frame + 1 < window_end)
    return true;
  const std::size_t capacity = window_.size() / channels;
  if (frame < window_end) {
    // Only the window's last frame can still be of use here: in stereo, with frames 0 to 255 held
    // and the position in 255, one frame moves to the front and 255 are read after it.
    const auto kept = static_cast<std::size_t>(window_end - frame);
    const auto from = static_cast<std::size_t>(frame - window_base_);
    std::copy_n(window_.begin() + static_cast<std::ptrdiff_t>(from * channels), kept * channels,
                window_.begin());
    window_frames_ = kept;
  } else {
    // Frames passed over (a fast pitch) are made and let go, so the reader stays in step.
    for (auto skip = static_cast<std::size_t>(frame - window_end); skip > 0;) {
      // With the window ending at 256 and the position in frame 260, 4 frames are read and then
      // overwritten.
      const std::size_t count = std::min(skip, capacity);
      reader.Read(window_.data(), count);
      skip -= count;
    }
    window_frames_ = 0;
  }
  window_base_ = frame;
  reader.Read(window_.data() + window_frames_ * channels, capacity - window_frames_);
  window_frames_ = capacity;
  return true;
}

void AudioVoice::AdvanceStreamSilently(std::size_t frames) {
  // A window's worth at a time: the step moves at most kMaxPitch frames a frame.
  const std::size_t per_pass = kWindowFrames / (2 * static_cast<std::size_t>(kMaxPitch));
  while (frames > 0 && playing_) {
    if (!FillWindow())
      return;
    // per_pass is 256 / 32 = 8, which at pitch 16 moves 128 clip frames, half a stereo window.
    const std::size_t count = std::min(frames, per_pass);
    position_ += static_cast<std::uint64_t>(count) * step_;
    if (position_ >= ClipEnd(*clip_))
      WrapOrEnd();
    frames -= count;
  }
}

}  // namespace engine
