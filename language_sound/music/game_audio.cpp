#include "language_sound/music/game_audio.h"

#include <string>
#include <utility>

#include "language_sound/music/game_scores.h"
#include "language_sound/music/score_renderer.h"
#include "language_sound/music/sound_effects.h"

namespace starbore::music {
namespace {

using Clip = std::shared_ptr<const engine::AudioClip>;

// In the order a player first hears them: the menu, the runs, the comic after a long run.
std::vector<Score> MusicScores() {
  std::vector<Score> scores;
  scores.push_back(MenuScore());
  for (int i = 0; i < kRunScores; ++i)
    scores.push_back(RunScore(i));
  for (int i = 0; i < kComicScores; ++i)
    scores.push_back(ComicScore(i));
  return scores;
}

// A score made into a stream for OnDemandMusic: one step, as a stored gain leaves only its note
// list, its drum sounds and the notes ringing into its start to make.
class ScoreTrackMaking final : public TrackMaking {
 public:
  explicit ScoreTrackMaking(const Score& score) : score_(score) {}
  bool Step() override {
    stream_ = std::make_shared<ScoreStream>(score_);
    return true;
  }
  std::shared_ptr<engine::AudioStream> TakeStream() override { return std::move(stream_); }

 private:
  const Score& score_;
  std::shared_ptr<ScoreStream> stream_;
};

std::vector<Clip> MakeEffects() {
  return {MakeClickSound("Click"),     MakeDiamondSound("Pickup"),
          MakeCapsuleSound("Capsule"), MakeCheckpointSound("Checkpoint"),
          MakeHitSound("Hit"),         MakeWallHitSound("WallHit"),
          MakeLoseSound("Lose"),       MakeRewardSound("Reward"),
          MakeBurstSound("Burst")};
}

}  // namespace

std::vector<Clip> MakeGameAudio() {
  std::vector<Clip> music;
  for (const Score& score : MusicScores())
    music.push_back(RenderScore(score));
  return GameAudioWithMusic(music);
}

const std::vector<Clip>& GameAudio() {
  static const std::vector<Clip> clips = MakeGameAudio();
  return clips;
}

std::vector<OnDemandMusic::Track> GameMusicTracks() {
  std::vector<OnDemandMusic::Track> tracks;
  for (Score& score : MusicScores()) {
    std::string name = score.name;
    const std::size_t frames = ScoreFrames(score);
    tracks.push_back(
        {std::move(name), frames,
         [score = std::move(score)] { return std::make_unique<ScoreTrackMaking>(score); }, 2});
  }
  return tracks;
}

std::vector<Clip> GameAudioWithMusic(std::span<const Clip> music) {
  std::vector<Clip> clips(music.begin(), music.end());
  const std::vector<Clip> effects = MakeEffects();
  clips.insert(clips.end(), effects.begin(), effects.end());
  return clips;
}

}  // namespace starbore::music
