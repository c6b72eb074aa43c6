// Owns the game's audio: one music channel with fades between tracks, track rotation and loops,
// and a pool of effect channels for short sounds. Lives on the object "SoundManager", which the
// first scene wakes and which then survives every scene switch; the rest of the game reaches it
// through the static operations.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_channel.h"
#include "engine/core/class_binder.h"
#include "engine/core/random.h"

namespace starbore {

class SoundManager final : public engine::Behaviour {
  ENGINE_CLASS(SoundManager, engine::Behaviour)
 public:
  using Clip = std::shared_ptr<const engine::AudioClip>;
  using ChannelRef = engine::Ref<engine::AudioChannel>;

  std::vector<Clip> AllMusic;  // tracks drawn at random when the next one is picked for us
  ChannelRef AudioSourceMusic;
  Clip StartMusic;                            // may be unset
  std::vector<ChannelRef> AudioSourceSounds;  // the effect pool, in priority order
  float SpeedChangeVolume = 0.5f;             // channel volume per second of real time

  static ChannelRef UsedAudioSourceMusic;
  static std::vector<ChannelRef> StaticAudioSources;
  static Clip NeedMusic;
  // Seconds before the end-of-track rule runs; 100 before any track has started.
  static float LengthMusic;
  static bool ChangeMusicBool;
  static bool AppedVolumeBool;
  static bool Soundless;
  static float _volume;
  static bool AutoSelectionNextTrack;
  static bool LoopingSelectedMusic;
  static engine::Random musicRandom;

  // A one-shot effect on the first idle pool channel, unless effects are off; dropped when every
  // channel is busy. Allocates nothing.
  static void PlaySounds(const Clip& Clip);
  // As PlaySounds, placed across the stereo field: -1 left to 1 right, where the event happens.
  static void PlaySoundsAt(const Clip& Clip, float pan);
  // Fades out, switches to `_needMusic` and fades in; with no clip, fades to silence and stays.
  static void ChangeMusicVoid(Clip _needMusic, bool AutoSelectedNextMusic,
                              bool _LoopingSelectedMusic);
  // Where the music's random picks come from. The shared generator lays a run's track, and a
  // replay of the run must lay the same one; the picks depend on how long the track playing before
  // the run had left, which no run can record, so they keep a generator of their own (seeded from
  // the shared one's state when the manager starts, without drawing from it).
  static engine::Random& MusicRandom() { return musicRandom; }
  void StopMusic();
  void PlayMusic();
  void FreezSounds(bool Freez);

  void Start() override;
  void Update() override;
  static void ResetStatics();

 private:
  void SwitchTrack();
  Clip RandomTrack();
};

}  // namespace starbore
