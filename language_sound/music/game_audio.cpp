#include "language_sound/music/game_audio.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <future>
#include <mutex>
#include <string>
#include <thread>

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

std::vector<Clip> MakeEffects() {
  return {MakeClickSound("Click"),     MakeDiamondSound("Pickup"),
          MakeCapsuleSound("Capsule"), MakeCheckpointSound("Checkpoint"),
          MakeHitSound("Hit"),         MakeWallHitSound("WallHit"),
          MakeLoseSound("Lose"),       MakeRewardSound("Reward"),
          MakeBurstSound("Burst")};
}

// GameAudio's clips with what it takes to make the music later: each track's score, its clip
// still to be filled, and the flag that lets exactly one caller fill it.
struct SharedAudio {
  std::vector<Score> scores = MusicScores();
  std::vector<std::shared_ptr<engine::AudioClip>> music;
  std::deque<std::once_flag> made{scores.size()};
  std::vector<Clip> clips;

  SharedAudio() {
    for (const Score& score : scores) {
      music.push_back(engine::AudioClip::CreateUnfilled(score.name, 1, ScoreFrames(score)));
      clips.push_back(music.back());
    }
    const std::vector<Clip> effects = MakeEffects();
    clips.insert(clips.end(), effects.begin(), effects.end());
  }
};

SharedAudio& Shared() {
  static SharedAudio audio;
  return audio;
}

}  // namespace

std::vector<Clip> MakeGameAudio() {
  // Each score renders on a thread of its own, so the whole takes about as long as the longest.
  std::vector<std::future<Clip>> scores;
  for (Score& score : MusicScores()) {
    scores.push_back(
        std::async(std::launch::async, [score = std::move(score)] { return RenderScore(score); }));
  }
  std::vector<Clip> clips;
  for (auto& score : scores)
    clips.push_back(score.get());
  const std::vector<Clip> effects = MakeEffects();
  clips.insert(clips.end(), effects.begin(), effects.end());
  return clips;
}

const std::vector<Clip>& GameAudio() {
  return Shared().clips;
}

void FinishGameMusic(int threads, std::stop_token stop) {
  SharedAudio& audio = Shared();
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i = next++; i < audio.scores.size() && !stop.stop_requested(); i = next++) {
      std::call_once(audio.made[i],
                     [&] { audio.music[i]->Fill(RenderScoreSamples(audio.scores[i])); });
    }
  };
  std::vector<std::jthread> helpers;
  const int extra = std::clamp(threads, 1, static_cast<int>(audio.scores.size())) - 1;
  for (int i = 0; i < extra; ++i)
    helpers.emplace_back(work);
  work();
}

}  // namespace starbore::music
