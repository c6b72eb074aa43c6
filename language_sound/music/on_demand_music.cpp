/*
 * Moves each track from unmade through asked and making to made, and back to unmade, with one
 * mutex guarding the states while the slow work runs outside it. Update sees which clips the mixer
 * plays and asks for the unmade ones. Either Work on its own thread or MakeSlice inside Update
 * then takes the earliest asked, steps its TrackMaking to the end and gives the stream to the
 * clip. Slots are added only during construction, so pointers to them stay valid.
 */
#include "language_sound/music/on_demand_music.h"

#include <algorithm>
#include <utility>

namespace starbore::music {

void OnDemandMusic::AddTracks(std::vector<Track> tracks) {
  slots_.reserve(tracks.size());
  clips_.reserve(tracks.size());
  for (Track& track : tracks) {
    Slot& slot = slots_.emplace_back();
    slot.clip =
        engine::AudioClip::CreateUnfilled(std::move(track.name), track.channels, track.frames);
    slot.make = std::move(track.make);
    clips_.push_back(slot.clip);
  }
}

OnDemandMusic::OnDemandMusic(std::vector<Track> tracks, double keep_seconds,
                             std::function<void()> on_worker_start)
    : keep_seconds_(keep_seconds), on_worker_start_(std::move(on_worker_start)) {
  AddTracks(std::move(tracks));
  // Started last, because Work reads slots_ as soon as it runs.
  worker_ = std::thread([this] { Work(); });
}

OnDemandMusic::OnDemandMusic(std::vector<Track> tracks, double keep_seconds, Slices slices)
    : keep_seconds_(keep_seconds), slice_(slices.per_update) {
  AddTracks(std::move(tracks));
}

OnDemandMusic::~OnDemandMusic() {
  if (!worker_.joinable())
    return;
  {
    // Without the lock the worker could test stopping_, miss the notify and then go to sleep,
    // leaving join() waiting for ever.
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  asked_.notify_one();
  worker_.join();
}

bool OnDemandMusic::MakeAhead(std::string_view name) {
  const auto found = std::find_if(slots_.begin(), slots_.end(),
                                  [name](const Slot& slot) { return slot.clip->name() == name; });
  if (found == slots_.end())
    return false;
  {
    const std::lock_guard lock(mutex_);
    Ask(*found);
  }
  asked_.notify_one();
  return true;
}

void OnDemandMusic::Update(const engine::AudioMixer& mixer, double now_seconds) {
  bool asked = false;
  {
    const std::lock_guard lock(mutex_);
    for (Slot& slot : slots_) {
      if (mixer.Plays(*slot.clip)) {
        slot.heard_at = now_seconds;
        // Noted before Ask, which moves the slot out of kUnmade.
        asked |= slot.state == State::kUnmade;
        Ask(slot);
      } else if (slot.state != State::kMade) {
        // A track made ahead, or left while it was being made, has its keep time from when it
        // is ready.
        slot.heard_at = now_seconds;
      } else if (now_seconds - slot.heard_at >= keep_seconds_) {
        // No voice plays it and the worker only touches tracks asked for: nothing reads the
        // stream, and the next SetStream is ordered after this by the lock.
        slot.clip->DropSamples();
        slot.state = State::kUnmade;
      }
    }
  }
  if (asked)
    asked_.notify_one();
  // Done after the lock above is released, since MakeSlice takes the same non-recursive mutex.
  if (!worker_.joinable())
    MakeSlice();
}

void OnDemandMusic::MakeSlice() {
  const auto until = std::chrono::steady_clock::now() + slice_;
  if (!making_slot_) {
    {
      const std::lock_guard lock(mutex_);
      making_slot_ = NextAsked();
      if (!making_slot_)
        return;
      making_slot_->state = State::kMaking;
    }
    making_ = making_slot_->make();
  }
  // At least one step each call, so a track comes however busy the frames are.
  bool first = true;
  while (first || std::chrono::steady_clock::now() < until) {
    first = false;
    if (!making_->Step())
      continue;
    making_slot_->clip->SetStream(making_->TakeStream());
    making_.reset();
    ++tracks_made_;
    const std::lock_guard lock(mutex_);
    making_slot_->state = State::kMade;
    making_slot_ = nullptr;
    // A finished track ends the call even with time left; the next one asked for waits for the
    // next Update.
    return;
  }
}

// Callers hold mutex_. A track already asked for, in the making or made keeps its state and its
// place in the order, so asking again every frame changes nothing.
void OnDemandMusic::Ask(Slot& slot) {
  if (slot.state != State::kUnmade)
    return;
  slot.state = State::kAsked;
  slot.asked = ++asks_;
}

OnDemandMusic::Slot* OnDemandMusic::NextAsked() {
  Slot* next = nullptr;
  for (Slot& slot : slots_) {
    if (slot.state == State::kAsked && (!next || slot.asked < next->asked))
      next = &slot;
  }
  return next;
}

void OnDemandMusic::Work() {
  if (on_worker_start_)
    on_worker_start_();
  std::unique_lock lock(mutex_);
  while (true) {
    Slot* next = nullptr;
    asked_.wait(lock, [&] { return stopping_ || (next = NextAsked()) != nullptr; });
    if (stopping_)
      return;
    // Marked before unlocking, so Update neither asks for this track again nor drops it while it
    // is made without the lock.
    next->state = State::kMaking;
    lock.unlock();
    const std::unique_ptr<TrackMaking> making = next->make();
    while (!making->Step()) {
      if (stopping_)
        return;
    }
    if (stopping_)
      return;
    // The stream goes in while the state is still kMaking; Update drops only kMade tracks, so it
    // cannot drop the samples meanwhile.
    next->clip->SetStream(making->TakeStream());
    ++tracks_made_;
    lock.lock();
    next->state = State::kMade;
  }
}

}  // namespace starbore::music
