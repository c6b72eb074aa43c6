// Cost of the software audio layer: one second of mixing, and generating placeholder music.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/music_phrase.h"
#include "engine/audio/synth.h"

namespace engine {
namespace {

AudioMixerDesc GameMixer() {
  return AudioMixerDesc{{
      {"Master", "", {"MasterVolume"}},
      {"Music", "Master", {"MusicVolume"}},
      {"Sounds", "Master", {"SoundsVolume", "VolumeSounds"}},
  }};
}

// 16 looping voices over mono and stereo clips, each at its own pitch, spread over the groups.
void BM_Render16VoicesOneSecond(benchmark::State& state) {
  AudioMixer mixer(GameMixer());
  const std::array<std::shared_ptr<const AudioClip>, 4> clips = {
      MakeMusicLoop("music", PlaceholderMusicPhrase()),
      MakePickupChime("chime"),
      MakeNoiseBurst("noise", 0.5, 0.3f),
      AudioClip::Create("stereo", 2, std::vector<float>(2 * 24000, 0.01f)),
  };
  const std::array<AudioGroupId, 3> groups = {*mixer.FindGroup("Master"), *mixer.FindGroup("Music"),
                                              *mixer.FindGroup("Sounds")};
  for (int i = 0; i < 16; ++i) {
    AudioVoice* voice = mixer.CreateVoice();
    voice->SetClip(clips[static_cast<std::size_t>(i) % clips.size()]);
    voice->SetOutput(groups[static_cast<std::size_t>(i) % groups.size()]);
    voice->SetPitch(0.5f + 0.125f * static_cast<float>(i));
    voice->SetVolume(0.05f);
    voice->SetLoop(true);
    voice->Play();
  }
  mixer.SetFloat("SoundsVolume", -6.0f);

  constexpr std::size_t kFrames = AudioClip::kSampleRateHz;
  constexpr std::size_t kBlockFrames = 512;
  std::vector<float> block(2 * kBlockFrames);
  for (auto _ : state) {
    for (std::size_t done = 0; done < kFrames; done += kBlockFrames) {
      mixer.Render(block.data(), std::min(kBlockFrames, kFrames - done));
    }
    benchmark::DoNotOptimize(block.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Render16VoicesOneSecond)->Unit(benchmark::kMillisecond);

// A minute-long phrase rendered note by note, with no repeats to lean on.
void BM_MakeMusicLoopSixtySeconds(benchmark::State& state) {
  const MusicPhrase bars = PlaceholderMusicPhrase();
  MusicPhrase phrase = bars;
  phrase.melody.clear();
  phrase.bass.clear();
  while (PhraseSeconds(phrase) < 60.0) {
    phrase.melody.insert(phrase.melody.end(), bars.melody.begin(), bars.melody.end());
    phrase.bass.insert(phrase.bass.end(), bars.bass.begin(), bars.bass.end());
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(MakeMusicLoop("music", phrase));
  }
}
BENCHMARK(BM_MakeMusicLoopSixtySeconds)->Unit(benchmark::kMillisecond);

// The usual way to get a minute of placeholder music: one 8 s phrase repeated.
void BM_MakeMusicLoopRepeated(benchmark::State& state) {
  const MusicPhrase phrase = PlaceholderMusicPhrase();
  for (auto _ : state) {
    benchmark::DoNotOptimize(MakeMusicLoop("music", phrase, 8));
  }
}
BENCHMARK(BM_MakeMusicLoopRepeated)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine
