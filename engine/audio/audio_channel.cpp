/*
 * Keeps a sound's settings in the component and passes them to a mixer voice that it holds only
 * between OnAttached and OnDetached. Setters store the value and, if there is a voice, forward it
 * at once; ApplyAll forwards the stored settings when a voice is created, so they can be set
 * before attaching. Playing, stopping and the position live in the voice alone and are not
 * remembered without one.
 */
#include "engine/audio/audio_channel.h"

#include "engine/audio/audio_mixer.h"
#include "engine/core/world.h"

namespace engine {

ENGINE_DEFINE_CLASS(AudioChannel)
void AudioChannel::Bind(ClassBinder<AudioChannel>& bind) {
  bind.Property("clip", &AudioChannel::clip, &AudioChannel::SetClip)
      .Property("volume", &AudioChannel::volume, &AudioChannel::SetVolume)
      .Property("pan", &AudioChannel::pan, &AudioChannel::SetPan)
      .Property("pitch", &AudioChannel::pitch, &AudioChannel::SetPitch)
      .Property("loop", &AudioChannel::loop, &AudioChannel::SetLoop)
      .Property("output", &AudioChannel::output, &AudioChannel::SetOutput)
      .Property("time", &AudioChannel::time, &AudioChannel::SetTime)
      .Method("Play", &AudioChannel::Play)
      .Method("Stop", &AudioChannel::Stop)
      .Method("IsPlaying", &AudioChannel::IsPlaying);
}

// Leaves voice_ null, so the copy gets its own voice when attached. Sharing one would have both
// channels destroy it.
AudioChannel::AudioChannel(const AudioChannel& other)
    : Component(other),
      clip_(other.clip_),
      volume_(other.volume_),
      pan_(other.pan_),
      pitch_(other.pitch_),
      loop_(other.loop_),
      output_(other.output_) {}

AudioChannel::~AudioChannel() = default;

void AudioChannel::OnAttached() {
  voice_ = world().mixer().CreateVoice();
  ApplyAll();
}

void AudioChannel::OnDetached() {
  if (voice_)
    world().mixer().DestroyVoice(voice_);
  // With the pointer cleared, later setters touch only the stored fields, which a new attachment
  // applies again.
  voice_ = nullptr;
}

void AudioChannel::OnEnabledChanged() {
  if (voice_)
    voice_->SetEnabled(enabled());
}

void AudioChannel::ApplyAll() {
  if (!voice_)
    return;
  voice_->SetClip(clip_);
  voice_->SetVolume(volume_);
  voice_->SetPan(pan_);
  voice_->SetPitch(pitch_);
  voice_->SetLoop(loop_);
  voice_->SetEnabled(enabled());
  // An empty name leaves the voice's output as the mixer made it. An unknown one is skipped here
  // without a log line.
  if (!output_.empty()) {
    if (auto group = world().mixer().FindGroup(output_))
      voice_->SetOutput(*group);
  }
}

void AudioChannel::SetClip(std::shared_ptr<const AudioClip> clip) {
  clip_ = std::move(clip);
  if (voice_)
    voice_->SetClip(clip_);
}

void AudioChannel::SetVolume(float volume) {
  // Clamped before storing, so the getter reports what the voice was given: 1.5 becomes 1.
  volume_ = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
  if (voice_)
    voice_->SetVolume(volume_);
}

void AudioChannel::SetPan(float pan) {
  pan_ = pan < -1 ? -1 : (pan > 1 ? 1 : pan);
  if (voice_)
    voice_->SetPan(pan_);
}

void AudioChannel::SetPitch(float pitch) {
  // Only the lower end is limited; there is no upper bound.
  pitch_ = pitch < 0 ? 0 : pitch;
  if (voice_)
    voice_->SetPitch(pitch_);
}

void AudioChannel::SetLoop(bool loop) {
  loop_ = loop;
  if (voice_)
    voice_->SetLoop(loop);
}

void AudioChannel::SetOutput(std::string group) {
  if (voice_) {
    // The name can be checked only with a voice. Before attaching, any name is stored and ApplyAll
    // looks it up later.
    auto id = world().mixer().FindGroup(group);
    if (!id) {
      world().log().Write("Audio: no mixer group named \"" + group + "\"");
      return;
    }
    voice_->SetOutput(*id);
  }
  output_ = std::move(group);
}

// Without a voice the call is dropped, and attaching later does not start the clip.
void AudioChannel::Play() {
  if (voice_)
    voice_->Play();
}

void AudioChannel::Stop() {
  if (voice_)
    voice_->Stop();
}

bool AudioChannel::IsPlaying() const {
  return voice_ && voice_->IsPlaying();
}

double AudioChannel::time() const {
  return voice_ ? voice_->position_seconds() : 0.0;
}

void AudioChannel::SetTime(double seconds) {
  if (voice_)
    voice_->SetPositionSeconds(seconds);
}

}  // namespace engine
