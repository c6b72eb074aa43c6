// Cost of synthesizing the game's audio at start-up: everything at once, each track alone, and
// the effects.
#include <benchmark/benchmark.h>

#include "language_sound/music/game_audio.h"
#include "language_sound/music/game_scores.h"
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

}  // namespace
}  // namespace starbore::music
