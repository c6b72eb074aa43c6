#include "language_sound/music/game_audio.h"

#include <string>

#include "language_sound/music/game_scores.h"
#include "language_sound/music/score_renderer.h"
#include "language_sound/music/sound_effects.h"

namespace starbore::music {

std::vector<std::shared_ptr<const engine::AudioClip>> MakeGameAudio() {
  std::vector<std::shared_ptr<const engine::AudioClip>> clips;
  clips.push_back(RenderScore(MenuScore()));
  for (int i = 0; i < kRunScores; ++i)
    clips.push_back(RenderScore(RunScore(i)));
  for (int i = 0; i < kComicScores; ++i)
    clips.push_back(RenderScore(ComicScore(i)));
  clips.push_back(MakeClickSound("Click"));
  clips.push_back(MakeDiamondSound("Pickup"));
  clips.push_back(MakeCapsuleSound("Capsule"));
  clips.push_back(MakeCheckpointSound("Checkpoint"));
  clips.push_back(MakeHitSound("Hit"));
  clips.push_back(MakeWallHitSound("WallHit"));
  clips.push_back(MakeLoseSound("Lose"));
  clips.push_back(MakeRewardSound("Reward"));
  clips.push_back(MakeBurstSound("Burst"));
  return clips;
}

const std::vector<std::shared_ptr<const engine::AudioClip>>& GameAudio() {
  static const std::vector<std::shared_ptr<const engine::AudioClip>> kClips = MakeGameAudio();
  return kClips;
}

}  // namespace starbore::music
