// Cost of the game's audio: making everything at start-up, each track's stream alone, a block of
// a track synthesized as it plays, the effects, and the desktop's once-a-frame look at which
// tracks are heard.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "engine/audio/audio_mixer.h"
#include "language_sound/music/game_audio.h"
#include "language_sound/music/game_scores.h"
#include "language_sound/music/on_demand_music.h"
#include "language_sound/music/score_renderer.h"
#include "language_sound/music/sound_effects.h"

namespace starbore::music {
namespace {

void BM_MakeGameAudio(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(MakeGameAudio());
}
BENCHMARK(BM_MakeGameAudio)->Unit(benchmark::kMillisecond);

// 0 is the menu track, 1 to 3 the run tracks, 4 and 5 the comic tracks.
void BM_RenderTrack(benchmark::State& state) {
  const auto track = static_cast<int>(state.range(0));
  const Score score = track == 0   ? MenuScore()
                      : track <= 3 ? RunScore(track - 1)
                                   : ComicScore(track - 4);
  for (auto _ : state)
    benchmark::DoNotOptimize(RenderScore(score));
  state.SetLabel(score.name);
}
BENCHMARK(BM_RenderTrack)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// One 1024-frame block (21 ms) of a track synthesized as it plays, walking through the piece.
void BM_MixTrackBlock(benchmark::State& state) {
  const auto track = static_cast<int>(state.range(0));
  const Score score = track == 0   ? MenuScore()
                      : track <= 3 ? RunScore(track - 1)
                                   : ComicScore(track - 4);
  ScoreStream stream(score);
  engine::AudioStream::Reader* reader = stream.Acquire();
  reader->Seek(0);
  constexpr std::size_t kBlock = 1024;
  std::vector<float> out(2 * kBlock);
  for (auto _ : state) {
    reader->Read(out.data(), kBlock);
    benchmark::DoNotOptimize(out.data());
  }
  stream.Release(reader);
  state.SetLabel(score.name);
}
BENCHMARK(BM_MixTrackBlock)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

void BM_MakeSoundEffects(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(MakeClickSound("Click"));
    benchmark::DoNotOptimize(MakeDiamondSound("Pickup"));
    benchmark::DoNotOptimize(MakeCapsuleSound("Capsule"));
    benchmark::DoNotOptimize(MakeCheckpointSound("Checkpoint"));
    benchmark::DoNotOptimize(MakeHitSound("Hit"));
    benchmark::DoNotOptimize(MakeWallHitSound("WallHit"));
    benchmark::DoNotOptimize(MakeLoseSound("Lose"));
    benchmark::DoNotOptimize(MakeRewardSound("Reward"));
    benchmark::DoNotOptimize(MakeBurstSound("Burst"));
  }
}
BENCHMARK(BM_MakeSoundEffects)->Unit(benchmark::kMillisecond);

// The game's six tracks, one of them playing, among the sixteen voices of a busy frame.
void BM_OnDemandMusicUpdate(benchmark::State& state) {
  OnDemandMusic music(GameMusicTracks());
  engine::AudioMixer mixer(engine::AudioMixerDesc{{{"Master", "", {}}}});
  const auto effect = MakeClickSound("Click");
  for (int i = 0; i < 15; ++i) {
    engine::AudioVoice* voice = mixer.CreateVoice();
    voice->SetClip(effect);
    voice->SetLoop(true);
    voice->Play();
  }
  engine::AudioVoice* track = mixer.CreateVoice();
  track->SetClip(music.clips().front());
  track->Play();
  double now = 0;
  music.Update(mixer, now);
  while (!music.clips().front()->filled())
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  for (auto _ : state) {
    now += 1.0 / 60.0;
    music.Update(mixer, now);
  }
}
BENCHMARK(BM_OnDemandMusicUpdate);

}  // namespace
}  // namespace starbore::music
