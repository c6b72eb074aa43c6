// Keeps music tracks made only while they are heard: a track's stream (what its voices need to
// synthesize it as they play) is made when a voice starts on it (or when asked ahead), on a
// worker thread of its own or, in a program with one thread, a slice at a time inside Update;
// it is dropped once no voice has played it for a while, so a session holds one or two, not all.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"

namespace starbore::music {

// A track being made, a bounded step at a time.
class TrackMaking {
 public:
  virtual ~TrackMaking() = default;
  // Does the next step; true once the stream is complete. A worker told to stop drops the track
  // between two steps, so a step should be short.
  virtual bool Step() = 0;
  // The track's stream, of `frames` frames of `channels` each, once Step has returned true.
  virtual std::shared_ptr<engine::AudioStream> TakeStream() = 0;
};

class OnDemandMusic {
 public:
  struct Track {
    std::string name;
    std::size_t frames = 0;  // at the engine's rate
    // Starts making the track's stream: `frames` of `channels` each.
    std::function<std::unique_ptr<TrackMaking>()> make;
    int channels = 1;
  };

  // Update's share of a frame for making tracks, for a program without a worker thread.
  struct Slices {
    std::chrono::microseconds per_update;
  };

  // Long enough to keep the track just left while a scene change comes back to it.
  static constexpr double kDefaultKeepSeconds = 10.0;

  // Makes an unfilled clip of each track and starts the worker, which first runs
  // `on_worker_start` (to lower its priority, say). A track is kept `keep_seconds` after a voice
  // last played it.
  explicit OnDemandMusic(std::vector<Track> tracks, double keep_seconds = kDefaultKeepSeconds,
                         std::function<void()> on_worker_start = {});
  // Without a worker: each Update spends steps on the track in hand until `slices.per_update`
  // has passed (at least one step), so a long track takes many frames, none of them long.
  OnDemandMusic(std::vector<Track> tracks, double keep_seconds, Slices slices);
  // Stops the worker, waiting for the step in hand, and leaves the track it was on unfilled.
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
  // voice has played for the keep time. With a worker it allocates nothing; without one it also
  // makes a slice of the track in hand.
  void Update(const engine::AudioMixer& mixer, double now_seconds);

  // Without a worker: a track is in hand, and the frames now pay for its slices.
  bool making() const { return making_slot_ != nullptr; }
  // How many tracks have been made so far, each time a track was made counted.
  std::uint64_t tracks_made() const { return tracks_made_.load(std::memory_order_relaxed); }

 private:
  // kAsked and kMaking belong to the worker's side, kUnmade and kMade to Update's; each side
  // moves a track only out of its own states, under the lock, so a track is never dropped while
  // it is being filled nor filled twice.
  enum class State { kUnmade, kAsked, kMaking, kMade };

  struct Slot {
    std::shared_ptr<engine::AudioClip> clip;
    std::function<std::unique_ptr<TrackMaking>()> make;
    State state = State::kUnmade;
    std::uint64_t asked = 0;  // order of asking, to make the first asked first
    double heard_at = 0;      // the last Update that found it playing or not made, seconds
  };

  void AddTracks(std::vector<Track> tracks);
  void Ask(Slot& slot);
  // The earliest asked of the tracks asked for, or null.
  Slot* NextAsked();
  void Work();
  void MakeSlice();

  double keep_seconds_;
  std::function<void()> on_worker_start_;
  std::vector<Slot> slots_;
  std::vector<std::shared_ptr<const engine::AudioClip>> clips_;
  std::mutex mutex_;
  std::condition_variable asked_;
  std::atomic<bool> stopping_{false};
  std::uint64_t asks_ = 0;
  std::atomic<std::uint64_t> tracks_made_{0};
  // Without a worker: the track in hand and how it is coming on.
  std::chrono::microseconds slice_{0};
  Slot* making_slot_ = nullptr;
  std::unique_ptr<TrackMaking> making_;
  std::thread worker_;
};

}  // namespace starbore::music
