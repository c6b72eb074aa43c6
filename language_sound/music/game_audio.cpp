#include "language_sound/music/game_audio.h"

#include <future>
#include <string>

#include "language_sound/music/game_scores.h"
#include "language_sound/music/score_renderer.h"
#include "language_sound/music/sound_effects.h"

namespace starbore::music {

std::vector<std::shared_ptr<const engine::AudioClip>> MakeGameAudio() {
  using Clip = std::shared_ptr<const engine::AudioClip>;
  // Each score renders on a thread of its own, so the whole takes about as long as the longest
  // score: the first frame waits on the game's audio, and the desktop opens its window meanwhile.
  std::vector<std::future<Clip>> scores;
  scores.push_back(std::async(std::launch::async, [] { return RenderScore(MenuScore()); }));
  for (int i = 0; i < kRunScores; ++i)
    scores.push_back(std::async(std::launch::async, [i] { return RenderScore(RunScore(i)); }));
  for (int i = 0; i < kComicScores; ++i)
    scores.push_back(std::async(std::launch::async, [i] { return RenderScore(ComicScore(i)); }));
  std::vector<Clip> effects;
  effects.push_back(MakeClickSound("Click"));
  effects.push_back(MakeDiamondSound("Pickup"));
  effects.push_back(MakeCapsuleSound("Capsule"));
  effects.push_back(MakeCheckpointSound("Checkpoint"));
  effects.push_back(MakeHitSound("Hit"));
  effects.push_back(MakeWallHitSound("WallHit"));
  effects.push_back(MakeLoseSound("Lose"));
  effects.push_back(MakeRewardSound("Reward"));
  effects.push_back(MakeBurstSound("Burst"));

  std::vector<Clip> clips;
  for (auto& score : scores)
    clips.push_back(score.get());
  clips.insert(clips.end(), effects.begin(), effects.end());
  return clips;
}

const std::vector<std::shared_ptr<const engine::AudioClip>>& GameAudio() {
  static const std::vector<std::shared_ptr<const engine::AudioClip>> kClips = MakeGameAudio();
  return kClips;
}

}  // namespace starbore::music
