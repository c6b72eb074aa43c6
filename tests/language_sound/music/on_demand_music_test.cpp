/*
 * Checks that a track's samples are made only when a voice plays its clip or MakeAhead asks for
 * it, and are dropped once unused for the keep time. The fixture's tracks are made on a worker
 * thread, which a gate can hold in mid-making so that a test can act at that moment. The slice
 * test has no worker: there, Update itself does the making, step by step. Time for the keep rule
 * is whatever the test passes to Update, so long waits cost nothing.
 */
#include "language_sound/music/on_demand_music.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/allocation_counter.h"

namespace starbore::music {
namespace {

constexpr double kKeep = 5.0;
constexpr std::size_t kFrames = 480;

// Waits for the worker, which runs on its own thread; false after a generous real-time limit.
bool Eventually(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // The condition is tested before the clock, so one that already holds returns at once; the limit
  // matters only when a test is failing.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Frames of one constant value, read by at most two voices at once.
class ConstantStream final : public engine::AudioStream {
 public:
  explicit ConstantStream(float value) : readers_{ConstantReader(value), ConstantReader(value)} {}
  // Gives out the first free reader and marks it taken in the same expression; with both out it
  // returns null. The pointer leads into readers_, so the stream must outlive its use.
  Reader* Acquire() override {
    for (ConstantReader& reader : readers_) {
      if (!std::exchange(reader.taken, true))
        return &reader;
    }
    return nullptr;
  }
  void Release(Reader* reader) override { static_cast<ConstantReader*>(reader)->taken = false; }

 private:
  struct ConstantReader final : Reader {
    explicit ConstantReader(float v) : value(v) {}
    // Nothing to do, since every position holds the same value.
    void Seek(std::size_t) override {}
    void Read(float* out, std::size_t frames) override { std::fill(out, out + frames, value); }
    float value;
    bool taken = false;
  };
  std::array<ConstantReader, 2> readers_;
};

// Makes the constant `value` in `steps` steps, calling `each_step` before each; a step whose
// call returns false makes no progress.
class ConstantMaking final : public TrackMaking {
 public:
  ConstantMaking(float value, int steps, std::function<bool()> each_step)
      : value_(value), steps_(steps), each_step_(std::move(each_step)) {}
  // The && skips the count when the call returns false. With steps_ at 2, the first successful
  // call returns false and the second true, which marks the making as finished.
  bool Step() override { return each_step_() && ++done_ >= steps_; }
  std::shared_ptr<engine::AudioStream> TakeStream() override {
    return std::make_shared<ConstantStream>(value_);
  }

 private:
  float value_;
  int steps_;
  int done_ = 0;
  std::function<bool()> each_step_;
};

// Three tracks; track i is the constant (i + 1) / 8, exact in 16 bits. The making counts its
// starts, notes their order, and waits while the gate is shut; once the test gives up on it,
// its steps make no progress.
class OnDemandMusicTest : public testing::Test {
 protected:
  OnDemandMusicTest() {
    std::vector<OnDemandMusic::Track> tracks;
    for (int i = 0; i < 3; ++i) {
      // The frame count is given beside the factory, so a clip can report its length before the
      // factory has ever run.
      tracks.push_back({"Track" + std::to_string(i), kFrames, [this, i] {
                          // Counted before any step reaches the gate, so a test can wait for this
                          // and know that the making has begun but cannot finish.
                          ++renders_[static_cast<std::size_t>(i)];
                          {
                            const std::lock_guard lock(gate_mutex_);
                            order_.push_back(i);
                          }
                          return std::make_unique<ConstantMaking>(
                              static_cast<float>(i + 1) / 8.0f, 2, [this] {
                                std::unique_lock lock(gate_mutex_);
                                // Waiting releases gate_mutex_, which lets the test change the
                                // flags or read the order meanwhile.
                                gate_.wait(lock, [this] { return open_ || given_up_; });
                                return !given_up_;
                              });
                        }});
    }
    music_.emplace(std::move(tracks), kKeep);
  }
  // A worker still waiting at the gate lets go before the music stops it.
  ~OnDemandMusicTest() override {
    GiveUp();
    music_.reset();
  }

  const std::shared_ptr<const engine::AudioClip>& Clip(int index) const {
    return music_->clips()[static_cast<std::size_t>(index)];
  }
  // Loops because the clip is short: at 64 frames a block, its 480 frames would run out within
  // eight calls of Heard.
  engine::AudioVoice* Play(int index) {
    engine::AudioVoice* voice = mixer_.CreateVoice();
    voice->SetClip(Clip(index));
    voice->SetLoop(true);
    voice->Play();
    return voice;
  }
  // The first sample of the next rendered block: what the voices sound like now.
  float Heard() {
    std::array<float, 2 * 64> block{};
    mixer_.Render(block.data(), 64);
    return block[0];
  }
  void SetGate(bool open) {
    {
      // The flag changes under the lock so that a waiter cannot check the old value and then sleep
      // through the notification.
      const std::lock_guard lock(gate_mutex_);
      open_ = open;
    }
    gate_.notify_all();
  }
  // Final for the fixture: nothing clears the flag, so a track in the making never completes
  // afterwards, even with the gate open.
  void GiveUp() {
    {
      const std::lock_guard lock(gate_mutex_);
      given_up_ = true;
    }
    gate_.notify_all();
  }
  // Returns a copy taken under the lock, because the worker may append at the same time.
  std::vector<int> Order() {
    const std::lock_guard lock(gate_mutex_);
    return order_;
  }

  engine::AudioMixer mixer_{engine::AudioMixerDesc{{{"Master", "", {}}}}};
  // Atomic because the worker raises the counts while the test polls them without the lock.
  std::array<std::atomic<int>, 3> renders_{};
  std::mutex gate_mutex_;
  std::condition_variable gate_;
  bool open_ = true;
  bool given_up_ = false;
  std::vector<int> order_;
  // Last: its worker calls the render above until it is gone.
  std::optional<OnDemandMusic> music_;
};

TEST_F(OnDemandMusicTest, AVoiceOnATrackHasItMadeOnceAndHearsItWhenReady) {
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(Clip(i)->frames(), kFrames) << "the length is known before the samples";
  // Shut before the first Update, so the track cannot become ready until the checks on a track in
  // the making are done.
  SetGate(false);
  engine::AudioVoice* voice = Play(1);
  EXPECT_EQ(Heard(), 0.0f) << "waits silent";
  music_->Update(mixer_, 0.0);
  ASSERT_TRUE(Eventually([&] { return renders_[1] == 1; }));
  // Asked again every frame while being made, and left while being made: neither a second
  // render nor a drop under the worker's feet.
  for (int frame = 1; frame <= 30; ++frame)
    music_->Update(mixer_, frame / 60.0);
  voice->Stop();
  // Time 100 is far beyond the keep time of 5, yet the track is still being made and must not be
  // given up.
  music_->Update(mixer_, 100.0);
  EXPECT_FALSE(Clip(1)->filled());

  SetGate(true);
  ASSERT_TRUE(Eventually([&] { return Clip(1)->filled(); }));
  music_->Update(mixer_, 100.0);
  EXPECT_TRUE(Clip(1)->filled()) << "kept from when it is ready, not from when it was left";
  voice->Play();
  EXPECT_EQ(Heard(), 2.0f / 8.0f);
  EXPECT_EQ(renders_[0] + renders_[1] + renders_[2], 1) << "only the track a voice plays";
}

TEST_F(OnDemandMusicTest, ATrackStaysWhilePlayedIsDroppedAfterTheKeepTimeAndIsMadeAgain) {
  engine::AudioVoice* voice = Play(0);
  music_->Update(mixer_, 0.0);
  ASSERT_TRUE(Eventually([&] { return Clip(0)->filled(); }));
  for (double t = 0; t <= 100.0; t += 1.0)
    music_->Update(mixer_, t);
  EXPECT_TRUE(Clip(0)->filled()) << "long past the keep time, but played all along";
  voice->SetEnabled(false);
  // This update also renews the last use to 200, and the two checks of the keep time below count
  // from there.
  music_->Update(mixer_, 200.0);
  EXPECT_TRUE(Clip(0)->filled()) << "a muted voice still holds its track";

  voice->Stop();
  music_->Update(mixer_, 200.0 + kKeep - 0.01);
  EXPECT_TRUE(Clip(0)->filled());
  // The limit is inclusive: at 204.99 the samples are still there, at exactly 205 they go.
  music_->Update(mixer_, 200.0 + kKeep);
  EXPECT_FALSE(Clip(0)->filled());
  EXPECT_EQ(Clip(0)->stream(), nullptr);

  // Started again in the frame it was dropped: silent at its start until made again.
  voice->SetEnabled(true);
  voice->Play();
  // The voice waits at position zero instead of running on through silence, so the remade track is
  // heard from its beginning.
  EXPECT_EQ(Heard(), 0.0f);
  EXPECT_EQ(voice->position_seconds(), 0.0);
  music_->Update(mixer_, 200.0 + kKeep + 0.02);
  ASSERT_TRUE(Eventually([&] { return Clip(0)->filled(); }));
  EXPECT_EQ(Heard(), 1.0f / 8.0f);
  EXPECT_EQ(renders_[0], 2);
}

TEST_F(OnDemandMusicTest, TracksMadeAheadComeInTheOrderAskedAndAreKeptFromWhenReady) {
  SetGate(false);
  EXPECT_FALSE(music_->MakeAhead("Missing"));
  ASSERT_TRUE(music_->MakeAhead("Track2"));
  // Waits until Track2 is in hand, so Track0 is surely asked for second and the expected order is
  // 2, 0.
  ASSERT_TRUE(Eventually([&] { return renders_[2] == 1; }));
  ASSERT_TRUE(music_->MakeAhead("Track0"));
  ASSERT_TRUE(music_->MakeAhead("Track2")) << "asked twice, made once";
  for (double t = 0; t <= 50.0; t += 10.0)
    music_->Update(mixer_, t);

  SetGate(true);
  ASSERT_TRUE(Eventually([&] { return Clip(0)->filled() && Clip(2)->filled(); }));
  EXPECT_EQ(Order(), (std::vector<int>{2, 0}));
  // The first update after both are ready starts their keep time at 50, not at the time of asking,
  // so they last until 55.
  music_->Update(mixer_, 50.0);
  music_->Update(mixer_, 50.0 + kKeep - 0.01);
  EXPECT_TRUE(Clip(0)->filled() && Clip(2)->filled());
  music_->Update(mixer_, 50.0 + kKeep);
  EXPECT_FALSE(Clip(0)->filled() || Clip(2)->filled()) << "nobody started them";
  EXPECT_FALSE(Clip(1)->filled());
}

TEST_F(OnDemandMusicTest, StoppingDuringAFillReturnsAndLeavesTheTrackUnfilled) {
  SetGate(false);
  Play(2);
  music_->Update(mixer_, 0.0);
  ASSERT_TRUE(Eventually([&] { return renders_[2] == 1; }));
  // A reference of its own keeps the clip alive after the music is gone.
  const std::shared_ptr<const engine::AudioClip> clip = Clip(2);
  // Must come before the reset: it frees the worker from the shut gate, and its steps then make no
  // progress, so the clip stays unfilled.
  GiveUp();
  music_.reset();
  EXPECT_FALSE(clip->filled());
  EXPECT_EQ(Heard(), 0.0f);
}

TEST(OnDemandMusicSlices, UpdateMakesTheTrackInHandAcrossCallsAndTheNextAfterIt) {
  engine::AudioMixer mixer{engine::AudioMixerDesc{{{"Master", "", {}}}}};
  // A plain int is enough here, because the steps run inside Update on the calling thread.
  int steps = 0;
  std::vector<OnDemandMusic::Track> tracks;
  for (int i = 0; i < 2; ++i) {
    tracks.push_back({"Track" + std::to_string(i), kFrames, [&steps, i] {
                        return std::make_unique<ConstantMaking>(static_cast<float>(i + 1) / 8.0f, 3,
                                                                [&steps] {
                                                                  ++steps;
                                                                  return true;
                                                                });
                      }});
  }
  // No time to spare: one step an update.
  OnDemandMusic music(std::move(tracks), kKeep,
                      OnDemandMusic::Slices{std::chrono::microseconds(0)});
  ASSERT_TRUE(music.MakeAhead("Track1"));
  ASSERT_TRUE(music.MakeAhead("Track0"));
  const auto& clips = music.clips();
  // Three steps, the last of which hands the stream to the clip; then the next track.
  std::array<int, 2> filled_at{};
  for (int update = 1; update <= 7; ++update) {
    // The update number is also the time. Track1 is ready at 3 and the loop ends at 7, less than
    // the keep time of 5 later, so it is still filled when its samples are read below.
    music.Update(mixer, update);
    for (std::size_t i = 0; i < 2; ++i) {
      if (clips[i]->filled() && filled_at[i] == 0)
        filled_at[i] = update;
    }
    // Three steps for each track in turn: at update 5 that is 3 + 2, and at update 7 the sum stays
    // at 6.
    EXPECT_EQ(steps, std::min(update, 3) + std::clamp(update - 3, 0, 3)) << "update " << update;
  }
  EXPECT_EQ(filled_at[1], 3);
  EXPECT_EQ(filled_at[0], 6);
  EXPECT_EQ(music.tracks_made(), 2u);
  EXPECT_EQ(clips[0]->DecodeSamples()[0], 1.0f / 8.0f);
  EXPECT_EQ(clips[1]->DecodeSamples()[0], 2.0f / 8.0f);
  music.Update(mixer, 100.0);
  EXPECT_EQ(steps, 6) << "nothing asked, nothing made";
  EXPECT_FALSE(music.making());
}

TEST_F(OnDemandMusicTest, UpdateAllocatesNothingWhileAskingKeepingAndDropping) {
  engine::AudioVoice* voice = Play(0);
  Play(1);
  music_->Update(mixer_, 0.0);
  ASSERT_TRUE(Eventually([&] { return Clip(0)->filled() && Clip(1)->filled(); }));
  voice->Stop();
  // Created before the count begins, so only its start falls inside the counted part.
  engine::AudioVoice* later = mixer_.CreateVoice();
  later->SetClip(Clip(2));
  double now = 0.0;
  const int allocations = engine::test_support::CountAllocations([&] {
    // 600 frames at 60 a second are ten seconds, twice the keep time, so Track0 is dropped midway;
    // Track2 is first asked for at frame 500.
    for (int frame = 0; frame < 600; ++frame) {
      now += 1.0 / 60.0;
      if (frame == 500)
        later->Play();
      music_->Update(mixer_, now);
    }
  });
  EXPECT_EQ(allocations, 0);
  EXPECT_FALSE(Clip(0)->filled()) << "dropped within the count";
  EXPECT_TRUE(Clip(1)->filled());
  ASSERT_TRUE(Eventually([&] { return Clip(2)->filled(); })) << "asked within the count";
}

}  // namespace
}  // namespace starbore::music
