// One playback channel of an AudioMixer: plays a clip at a volume and pitch into a mixer group.
// Voices are made by AudioMixer::CreateVoice and stay at the same address until DestroyVoice.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_group_id.h"

namespace engine {

class AudioMixer;

class AudioVoice {
 public:
  // Lets only the mixer construct voices while keeping the constructor usable by containers.
  class Key {
    friend class AudioMixer;
    Key() = default;
  };

  static constexpr float kMaxPitch = 16.0f;
  // Volume, enable and mixer gain changes are ramped linearly over this many frames (1.3 ms) so
  // that a jump does not click; a fresh Play starts at full gain.
  static constexpr std::uint32_t kGainRampFrames = 64;

  AudioVoice(Key, AudioGroupId output, std::uint32_t group_count);

  // Changing the clip stops the voice.
  void SetClip(std::shared_ptr<const AudioClip> clip);
  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }

  // Starts from the beginning of the clip (restarting if already playing). Does nothing without
  // a clip or with an empty one. To start elsewhere, call SetPositionSeconds after Play.
  void Play();
  // Ends playback and rewinds to the beginning.
  void Stop();
  // True from Play until Stop, or until a non-looping voice passes its clip's end. A halted
  // (pitch 0) or disabled voice is still playing.
  bool IsPlaying() const { return playing_; }

  // Linear gain, clamped to [0, 1].
  void SetVolume(float volume);
  float volume() const { return volume_; }
  // Place across the stereo field, -1 (left only) to 1 (right only), clamped; 0 plays both sides
  // at full gain. A balance: the side panned towards keeps its gain, the other falls linearly.
  void SetPan(float pan);
  float pan() const { return pan_; }

  // Playback rate: 1 is normal speed, 2 twice as fast and an octave up. 0 halts the voice where
  // it is (fading out) without ending it. Clamped to [0, kMaxPitch].
  void SetPitch(float rate);
  float pitch() const { return pitch_; }

  void SetLoop(bool loop) { loop_ = loop; }
  bool loop() const { return loop_; }

  // A disabled voice is muted and keeps its state: it fades out over kGainRampFrames and then
  // stays where it is, still playing, until enabled again.
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool enabled() const { return enabled_; }

  // Returns false (and keeps the current group) when the id is not a group of this voice's mixer.
  bool SetOutput(AudioGroupId group);
  AudioGroupId output() const { return output_; }

  double position_seconds() const;
  // Clamped to the clip; a looping voice wraps a position past the end. Without a clip the
  // position stays 0.
  void SetPositionSeconds(double seconds);

 private:
  friend class AudioMixer;

  // A first block starts at `target_gain`; a later change ramps to it over kGainRampFrames.
  void AimGain(float target_gain);
  // Adds this voice into `out` (interleaved stereo) with its gain moving towards `target_gain`.
  void Mix(float* out, std::size_t frames, float target_gain);
  // Mixes until `frames` are done or the voice ends; returns the frames mixed. `gain` moves by
  // `gain_step` a frame, accumulated the same way whatever the block sizes.
  std::size_t MixFrames(float* out, std::size_t frames, float& gain, float gain_step);
  template <int kChannels, bool kRamp>
  void MixRun(float* __restrict out, std::size_t frames, float& gain, float gain_step);
  void MixLastFrame(float* out, float gain);
  void AdvanceSilently(std::size_t frames);
  // As Mix, moving the position and the gain ramp on without making samples.
  void Skip(std::size_t frames, float target_gain);
  // Handles a position at or past the clip's end: wraps a looping voice, ends any other.
  void WrapOrEnd();
  bool Halted() const { return !enabled_ || step_ == 0; }
  bool AwaitsSamples() const { return !clip_->filled(); }

  // A streamed clip's frames pass through a short window: the frames from the one under the
  // position on, read ahead from the voice's reader as the position moves.
  static constexpr std::size_t kWindowFrames = 256;
  // A reader of a stream, taken from it while the voice plays and handed back when it stops. A
  // copied voice holds none and takes its own when it next plays.
  class StreamReading {
   public:
    StreamReading() = default;
    StreamReading(const StreamReading&) {}
    StreamReading& operator=(const StreamReading& other) {
      if (this != &other)
        Release();
      return *this;
    }
    StreamReading(StreamReading&& other) noexcept;
    StreamReading& operator=(StreamReading&& other) noexcept;
    ~StreamReading() { Release(); }
    // False, holding nothing, when every reader of the stream is in use.
    bool Take(std::shared_ptr<AudioStream> stream);
    void Release();
    AudioStream::Reader* reader() const { return reader_; }

   private:
    std::shared_ptr<AudioStream> stream_;
    AudioStream::Reader* reader_ = nullptr;
  };
  std::size_t MixStreamFrames(float* out, std::size_t frames, float& gain, float gain_step);
  template <int kChannels, bool kRamp>
  void MixStreamRun(float* __restrict out, std::size_t frames, float& gain, float gain_step);
  void MixStreamLastFrame(float* out, float gain);
  // Makes the window hold the frame under the position and the one after it, taking a reader
  // first if the voice has none; false when none is free.
  bool FillWindow();
  // Moves a streamed voice on without mixing, reading its frames as it goes, so the reader
  // never has to catch up a long stretch at once.
  void AdvanceStreamSilently(std::size_t frames);

  std::shared_ptr<const AudioClip> clip_;
  AudioGroupId output_;
  std::uint32_t group_count_;
  float volume_ = 1.0f;
  float pan_ = 0.0f;
  float left_gain_ = 1.0f, right_gain_ = 1.0f;  // from pan_
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool enabled_ = true;
  bool playing_ = false;
  bool start_pending_ = false;

  // Position and rate in clip frames, 32.32 fixed point: exact and the same on every machine.
  std::uint64_t position_ = 0;
  std::uint64_t step_ = std::uint64_t{1} << 32;

  float gain_ = 0.0f;
  float ramp_target_ = 0.0f;
  float ramp_step_ = 0.0f;
  std::uint32_t ramp_left_ = 0;

  StreamReading reading_;
  bool seek_pending_ = false;
  // Frames window_base_ on of the stream, in clip frames that run on past the clip's end into
  // the next time round; a looping wrap moves the base back by the clip's length.
  std::array<float, 2 * kWindowFrames> window_{};
  std::int64_t window_base_ = 0;
  std::size_t window_frames_ = 0;
};

}  // namespace engine
