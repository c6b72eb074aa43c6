/*
 * Music on one channel with fades between tracks, and short effects on a pool of channels. Start
 * copies the instance's channel references into statics, through which the static calls work
 * without an instance. ChangeMusicVoid only records a request in the shared flags, and Update
 * carries it out over the following frames: volume down to 0, SwitchTrack, volume up to 1. With no
 * change under way and music not silenced, Update counts LengthMusic down and then applies the
 * loop or random-track rule by making a new request.
 */
#include "language_sound/sound_manager.h"

#include "engine/audio/audio_mixer.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "language_sound/change_slider_volume.h"

namespace starbore {

SoundManager::ChannelRef SoundManager::UsedAudioSourceMusic;
std::vector<SoundManager::ChannelRef> SoundManager::StaticAudioSources;
SoundManager::Clip SoundManager::NeedMusic;
float SoundManager::LengthMusic = 100;
bool SoundManager::ChangeMusicBool = false;
// Splits a change into its halves: false while fading out, true while fading in. Update reads it
// only while ChangeMusicBool is set.
bool SoundManager::AppedVolumeBool = false;
bool SoundManager::Soundless = false;
float SoundManager::_volume = 0;
bool SoundManager::AutoSelectionNextTrack = false;
bool SoundManager::LoopingSelectedMusic = false;
engine::Random SoundManager::musicRandom;

ENGINE_DEFINE_CLASS(SoundManager)
void SoundManager::Bind(engine::ClassBinder<SoundManager>& bind) {
  bind.Field("AllMusic", &SoundManager::AllMusic)
      .Field("AudioSourceMusic", &SoundManager::AudioSourceMusic)
      .Field("StartMusic", &SoundManager::StartMusic)
      .Field("AudioSourceSounds", &SoundManager::AudioSourceSounds)
      .Field("SpeedChangeVolume", &SoundManager::SpeedChangeVolume)
      .StaticField("UsedAudioSourceMusic", &SoundManager::UsedAudioSourceMusic)
      .StaticField("StaticAudioSources", &SoundManager::StaticAudioSources)
      .StaticField("NeedMusic", &SoundManager::NeedMusic)
      .StaticField("LengthMusic", &SoundManager::LengthMusic)
      .StaticField("ChangeMusicBool", &SoundManager::ChangeMusicBool)
      .StaticField("AppedVolumeBool", &SoundManager::AppedVolumeBool)
      .StaticField("Soundless", &SoundManager::Soundless)
      .StaticField("_volume", &SoundManager::_volume)
      .StaticField("AutoSelectionNextTrack", &SoundManager::AutoSelectionNextTrack)
      .StaticField("LoopingSelectedMusic", &SoundManager::LoopingSelectedMusic)
      .StaticMethod("PlaySounds", &SoundManager::PlaySounds)
      .StaticMethod("ChangeMusicVoid", &SoundManager::ChangeMusicVoid)
      .Method("StopMusic", &SoundManager::StopMusic)
      .Method("PlayMusic", &SoundManager::PlayMusic)
      .Method("FreezSounds", &SoundManager::FreezSounds);
}

// Repeats the initial values given at the definitions above, so a new static or a changed start
// value belongs in both places.
void SoundManager::ResetStatics() {
  UsedAudioSourceMusic = nullptr;
  StaticAudioSources.clear();
  NeedMusic = nullptr;
  LengthMusic = 100;
  ChangeMusicBool = false;
  AppedVolumeBool = false;
  Soundless = false;
  _volume = 0;
  AutoSelectionNextTrack = false;
  LoopingSelectedMusic = false;
  musicRandom = engine::Random();
}

void SoundManager::PlaySounds(const Clip& Clip) {
  PlaySoundsAt(Clip, 0.0f);
}

void SoundManager::PlaySoundsAt(const Clip& Clip, float pan) {
  // Before a manager has started there is no pool to play on; a piece without a sound of its
  // own takes no channel.
  if (!Clip || StaticAudioSources.empty() || !StaticAudioSources.front())
    return;
  // A static call has no object of its own, so the world is reached through the first pool
  // channel.
  engine::World& world = StaticAudioSources.front()->world();
  if (world.prefs().GetFloat("VolumeSounds") == 0.0f)
    return;
  for (const ChannelRef& ref : StaticAudioSources) {
    engine::AudioChannel* channel = ref.get();
    if (!channel || channel->IsPlaying())
      continue;
    channel->SetClip(Clip);
    // Set on each play, also for 0, because the channel may still carry the pan of its previous
    // effect.
    channel->SetPan(pan);
    channel->Play();
    return;
  }
}

void SoundManager::ChangeMusicVoid(Clip _needMusic, bool AutoSelectedNextMusic,
                                   bool _LoopingSelectedMusic) {
  // Silence cancels a change in progress, since Update tests ChangeMusicBool before Soundless. The
  // track and its end rule are left as they were, and LengthMusic stands still until a new clip is
  // asked for.
  if (!_needMusic) {
    Soundless = true;
    ChangeMusicBool = false;
    return;
  }
  Soundless = false;
  AutoSelectionNextTrack = AutoSelectedNextMusic;
  LoopingSelectedMusic = _LoopingSelectedMusic;
  NeedMusic = std::move(_needMusic);
  // The fade-out starts from wherever the channel is, also in the middle of another fade.
  _volume = UsedAudioSourceMusic ? UsedAudioSourceMusic->volume() : 0.0f;
  ChangeMusicBool = true;
  // Starts with the fade-out even if a fade-in was running, so the clip is never swapped at an
  // audible volume.
  AppedVolumeBool = false;
}

void SoundManager::StopMusic() {
  if (UsedAudioSourceMusic)
    UsedAudioSourceMusic->Stop();
}

void SoundManager::PlayMusic() {
  if (UsedAudioSourceMusic)
    UsedAudioSourceMusic->Play();
}

void SoundManager::FreezSounds(bool Freez) {
  // Pitch 0 holds the effect channels still and 1 lets them run at normal speed. Music is not
  // touched.
  for (const ChannelRef& ref : AudioSourceSounds) {
    if (engine::AudioChannel* channel = ref.get())
      channel->SetPitch(Freez ? 0.0f : 1.0f);
  }
}

void SoundManager::Start() {
  world().KeepAcrossScenes(object());
  musicRandom.Seed(world().random().state());
  // Both statics must be set before the ChangeMusicVoid call below, which reads its starting
  // volume from UsedAudioSourceMusic.
  StaticAudioSources = AudioSourceSounds;
  UsedAudioSourceMusic = AudioSourceMusic;
  if (StartMusic)
    ChangeMusicVoid(StartMusic, false, true);
  engine::PreferenceStore& prefs = world().prefs();
  engine::AudioMixer& mixer = world().mixer();
  // The volumes chosen on the settings screen hold from the first sound of a launch, not only
  // once that screen's sliders have been set again.
  mixer.SetFloat("MasterVolume", ChangeSliderVolume::Decibels(prefs.GetFloat("VolumeMaster")));
  mixer.SetFloat("MusicVolume", ChangeSliderVolume::Decibels(prefs.GetFloat("VolumeMusic")));
  mixer.SetFloat("SoundsVolume", ChangeSliderVolume::Decibels(prefs.GetFloat("VolumeSounds")));
  if (prefs.GetInt("Audio") == 1) {
    mixer.SetFloat("MusicVolume", engine::AudioMixer::kSilenceDb);
    mixer.SetFloat("VolumeSounds", engine::AudioMixer::kSilenceDb);
  }
  // A stored music volume of 0 also switches the channel off; SettingMenu::SelMusicSetting
  // switches it on again.
  if (prefs.GetFloat("VolumeMusic") == 0.0f && AudioSourceMusic) {
    AudioSourceMusic->SetEnabled(false);
  }
}

SoundManager::Clip SoundManager::RandomTrack() {
  if (AllMusic.empty())
    return nullptr;
  // The draw ignores what is playing, so the same track can come up twice running.
  return AllMusic[musicRandom.Range(0, static_cast<int>(AllMusic.size()))];
}

// Runs at the bottom of a fade. The request is cleared even when there is no channel or clip, in
// which case the channel keeps what it had.
void SoundManager::SwitchTrack() {
  engine::AudioChannel* channel = UsedAudioSourceMusic.get();
  Clip next = NeedMusic ? NeedMusic : RandomTrack();
  NeedMusic = nullptr;
  if (!channel || !next)
    return;
  channel->SetClip(next);
  channel->Play();
  // The countdown ends before the clip does, leaving room for the fade-out. A 180 s track sets
  // 172; at the default speed the fade-in takes 2 s, during which nothing is counted, so the
  // fade-out starts about 174 s in and ends at 176 s.
  LengthMusic = static_cast<float>(next->seconds()) - 8.0f;
}

void SoundManager::Update() {
  // Real time, so fades and the countdown go on when game time is slowed or stopped.
  const float dt = world().time().unscaled_delta_time();
  engine::AudioChannel* channel = UsedAudioSourceMusic.get();
  auto apply = [channel] {
    if (channel)
      channel->SetVolume(_volume);
  };
  if (ChangeMusicBool) {
    if (AppedVolumeBool) {
      _volume += SpeedChangeVolume * dt;
      if (_volume >= 1) {
        _volume = 1;
        apply();
        AppedVolumeBool = false;
        ChangeMusicBool = false;
      } else {
        apply();
      }
    } else {
      _volume -= SpeedChangeVolume * dt;
      if (_volume > 0) {
        apply();
      } else {
        _volume = 0;
        apply();
        AppedVolumeBool = true;
        SwitchTrack();
      }
    }
  } else if (Soundless) {
    _volume -= SpeedChangeVolume * dt;
    if (_volume < 0)
      _volume = 0;
    apply();
  } else {
    LengthMusic -= dt;
    if (LengthMusic <= 0) {
      if (LoopingSelectedMusic) {
        // The clip on the channel is requested again, so a loop also goes through a fade. With no
        // clip there, the request becomes a fade to silence.
        NeedMusic = channel ? channel->clip() : nullptr;
        ChangeMusicVoid(NeedMusic, false, true);
      } else if (AutoSelectionNextTrack) {
        // The flags passed on keep the random rule in force for the track after this one.
        NeedMusic = RandomTrack();
        ChangeMusicVoid(NeedMusic, true, false);
      } else {
        // With neither rule set, the countdown simply starts over and the channel is left alone.
        LengthMusic = 100;
      }
    }
  }
}

}  // namespace starbore
