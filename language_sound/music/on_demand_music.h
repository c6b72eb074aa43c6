// Keeps music tracks resident only while they are heard: a track is synthesized on a worker
// thread of its own when a voice starts on it (or when asked ahead), and its samples are dropped
// once no voice has played it for a while, so a session holds one or two tracks, not all.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"

namespace starbore::music {

class OnDemandMusic {
 public:
  struct Track {
    std::string name;
    std::size_t frames = 0;  // mono, at the engine's rate
    // Makes the track's `frames` samples, on the worker. It may return early once `stop` is
    // requested; what it returns then is dropped.
    std::function<std::vector<float>(std::stop_token stop)> render;
  };

  // Long enough to keep the track just left while a scene change comes back to it.
  static constexpr double kDefaultKeepSeconds = 10.0;

  // Makes an unfilled mono clip of each track and starts the worker, which first runs
  // `on_worker_start` (to lower its priority, say). A track is kept `keep_seconds` after a voice
  // last played it.
  explicit OnDemandMusic(std::vector<Track> tracks, double keep_seconds = kDefaultKeepSeconds,
                         std::function<void()> on_worker_start = {});
  // Stops the worker, waiting for a track in hand, and leaves that track unfilled.
  ~OnDemandMusic();

  OnDemandMusic(const OnDemandMusic&) = delete;
  OnDemandMusic& operator=(const OnDemandMusic&) = delete;

  // In the order of the tracks; these are what the game plays.
  const std::vector<std::shared_ptr<const engine::AudioClip>>& clips() const { return clips_; }

  // Has a track made before any voice starts on it (the first scene's music at launch). Tracks
  // are made in the order they are asked for. False for an unknown name.
  bool MakeAhead(std::string_view name);

  // Once a frame on the thread that drives `mixer`, with a clock in seconds that never goes
  // back: asks for the tracks a voice plays that are not made, and drops those made that no
  // voice has played for the keep time. Allocates nothing.
  void Update(const engine::AudioMixer& mixer, double now_seconds);

 private:
  // kAsked and kMaking belong to the worker's side, kUnmade and kMade to Update's; each side
  // moves a track only out of its own states, under the lock, so a track is never dropped while
  // it is being filled nor filled twice.
  enum class State { kUnmade, kAsked, kMaking, kMade };

  struct Slot {
    std::shared_ptr<engine::AudioClip> clip;
    std::function<std::vector<float>(std::stop_token)> render;
    State state = State::kUnmade;
    std::uint64_t asked = 0;  // order of asking, to make the first asked first
    double heard_at = 0;      // the last Update that found it playing or not made, seconds
  };

  void Ask(Slot& slot);
  void Work(std::stop_token stop);

  double keep_seconds_;
  std::function<void()> on_worker_start_;
  std::vector<Slot> slots_;
  std::vector<std::shared_ptr<const engine::AudioClip>> clips_;
  std::mutex mutex_;
  std::condition_variable_any asked_;
  std::uint64_t asks_ = 0;
  // Last, so it stops before the rest goes.
  std::jthread worker_;
};

}  // namespace starbore::music
