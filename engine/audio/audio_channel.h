// An object's audio channel: plays one clip at a time into a group of the world's mixer. The
// settings live on the component, so a template's channel is copied with its clip and levels.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/class_binder.h"

namespace engine {

class AudioVoice;

class AudioChannel final : public Component {
  ENGINE_CLASS(AudioChannel, Component)
 public:
  AudioChannel() = default;
  AudioChannel(const AudioChannel& other);
  // Its voice goes with it: a copy is never reset in place.
  AudioChannel& operator=(const AudioChannel&) = delete;
  ~AudioChannel() override;

  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  // Changing the clip stops the channel.
  void SetClip(std::shared_ptr<const AudioClip> clip);
  float volume() const { return volume_; }
  void SetVolume(float volume);
  // -1 left to 1 right (AudioVoice::SetPan).
  float pan() const { return pan_; }
  void SetPan(float pan);
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);
  bool loop() const { return loop_; }
  void SetLoop(bool loop);
  // The mixer group it plays into ("Music", "Sounds"); an unknown name keeps the current one.
  const std::string& output() const { return output_; }
  void SetOutput(std::string group);

  void Play();
  void Stop();
  bool IsPlaying() const;
  double time() const;
  void SetTime(double seconds);

 private:
  void OnAttached() override;
  void OnDetached() override;
  void OnEnabledChanged() override;
  void ApplyAll();

  std::shared_ptr<const AudioClip> clip_;
  float volume_ = 1;
  float pan_ = 0;
  float pitch_ = 1;
  bool loop_ = false;
  std::string output_;
  AudioVoice* voice_ = nullptr;
};

}  // namespace engine
