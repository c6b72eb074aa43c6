/*
 * Plays known signals through an AudioMixer and compares the rendered samples with values worked
 * out by hand, covering gain, pitch, looping, fades, streaming, limiting and loudness measurement.
 * Most tests make a clip whose samples are predictable, put a voice on it, render a few blocks and
 * check both the output and the voice's position. Clips must be set before Play, because setting
 * one stops the voice. Output is interleaved stereo, so frame f is at 2f and 2f + 1. Replaced
 * global allocation operators feed a counter that one test reads around its playback loop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/synth.h"

// Every allocation in this test program goes through here so a test can prove that playing
// allocates nothing. The operators stay out of line: inlined, GCC sees free() meet a pointer from
// operator new and warns of a mismatch.
namespace {
// Constant-initialized, so allocations made while other globals are being constructed are counted
// properly too. Tests use only the difference between two readings.
std::atomic<std::size_t> allocation_count{0};
}  // namespace

[[gnu::noinline]] void* operator new(std::size_t size) {
  allocation_count.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like a failed allocation, while operator new must
  // return a usable pointer for size 0. Asking for one byte avoids that.
  if (void* memory = std::malloc(size == 0 ? 1 : size))
    return memory;
  throw std::bad_alloc();
}
// Forwards to the single-object form, so an array allocation is counted once and fails in the same
// way.
[[gnu::noinline]] void* operator new[](std::size_t size) {
  return operator new(size);
}
[[gnu::noinline]] void operator delete(void* memory) noexcept {
  std::free(memory);
}
[[gnu::noinline]] void operator delete[](void* memory) noexcept {
  std::free(memory);
}
// The sized forms are replaced as well, so that memory from malloc goes back to free whichever
// form the compiler picks.
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}
[[gnu::noinline]] void operator delete[](void* memory, std::size_t) noexcept {
  std::free(memory);
}

namespace engine {
namespace {

// A double, so that a frame count divided by it gives seconds; integer division would turn 100
// frames into 0.
constexpr double kRate = AudioClip::kSampleRateHz;

// Two groups feed Master. Sounds has two volume parameters, and both apply: at -20 dB each the
// group is at -40 dB, a factor of 0.01.
AudioMixerDesc GameMixer() {
  return AudioMixerDesc{{
      {"Master", "", {"MasterVolume"}},
      {"Music", "Master", {"MusicVolume"}},
      {"Sounds", "Master", {"SoundsVolume", "VolumeSounds"}},
  }};
}

std::shared_ptr<const AudioClip> Constant(float value, std::size_t frames) {
  return AudioClip::Create("constant", 1, std::vector<float>(frames, value));
}

// Sample i is i * kRampSlope, one step of the clip's 16-bit storage a frame: stored exactly, so
// linear interpolation reproduces it exactly at any position (up to 32,767 frames).
constexpr float kRampSlope = 1.0f / AudioClip::kFullScale;
// Some tests ask for 48,000 frames to have a clip that lasts, but they compare samples no further
// in than around frame 12,000, well inside the exact range.
std::shared_ptr<const AudioClip> Ramp(std::size_t frames) {
  std::vector<float> samples(frames);
  for (std::size_t i = 0; i < frames; ++i)
    samples[i] = static_cast<float>(i) * kRampSlope;
  return AudioClip::Create("ramp", 1, std::move(samples));
}

// Frames of a stored piece handed out by readers that go round it, as a synthesizer's stream
// would make them; at most `readers` voices read at once.
class PieceStream final : public AudioStream {
 public:
  PieceStream(std::vector<float> samples, int channels, std::size_t readers)
      : samples_(std::move(samples)), channels_(static_cast<std::size_t>(channels)) {
    // Acquire hands out pointers into this vector, so it gets its final size here and does not
    // grow afterwards. Each reader also points back at this stream, which therefore has to stay at
    // its address.
    readers_.reserve(readers);
    for (std::size_t i = 0; i < readers; ++i)
      readers_.emplace_back(*this);
  }
  // Takes the first free reader without allocating, or returns null when all are taken. The reader
  // keeps the place its last user left it at, so the caller has to Seek before reading.
  Reader* Acquire() override {
    for (PieceReader& reader : readers_) {
      if (!reader.taken) {
        reader.taken = true;
        return &reader;
      }
    }
    return nullptr;
  }
  // The downcast holds because the pointers given out by Acquire all point to PieceReaders.
  void Release(Reader* reader) override { static_cast<PieceReader*>(reader)->taken = false; }
  std::size_t in_use() const {
    return static_cast<std::size_t>(std::count_if(readers_.begin(), readers_.end(),
                                                  [](const PieceReader& r) { return r.taken; }));
  }

 private:
  struct PieceReader final : Reader {
    explicit PieceReader(const PieceStream& stream) : piece(&stream) {}
    // The frame must be less than the piece's length: Read indexes with it first and wraps only
    // afterwards.
    void Seek(std::size_t frame) override { at = frame; }
    void Read(float* out, std::size_t frames) override {
      // Length in frames, not samples: 6,000 stereo samples make 3,000 frames, and after frame
      // 2,999 the reader goes on with frame 0.
      const std::size_t length = piece->samples_.size() / piece->channels_;
      for (std::size_t i = 0; i < frames; ++i) {
        for (std::size_t c = 0; c < piece->channels_; ++c)
          *out++ = piece->samples_[at * piece->channels_ + c];
        at = (at + 1) % length;
      }
    }
    const PieceStream* piece;
    std::size_t at = 0;
    bool taken = false;
  };

  std::vector<float> samples_;
  std::size_t channels_;
  std::vector<PieceReader> readers_;
};

// Whole steps of the 16-bit storage, so a stored clip holds them exactly.
std::vector<float> StoredExactly(std::size_t count, unsigned seed) {
  // Pseudo-random but repeatable: the same seed gives the same samples, and the unsigned
  // arithmetic wraps by definition.
  std::vector<float> samples(count);
  for (float& s : samples) {
    seed = seed * 1103515245u + 12345u;
    // The remainder is 0 to 20,000, and the cast to int before subtracting lets the result go
    // negative, giving -10,000 to 10,000 steps. With seed 5 the first state shifted down is
    // 18,655, so the first sample is 8,655 steps.
    s = static_cast<float>(static_cast<int>((seed >> 16) % 20001u) - 10000) / AudioClip::kFullScale;
  }
  return samples;
}

// The frame count must match the length of the stream's piece, since the voice takes its end and
// loop point from the clip while the samples come from the stream. 3,000 frames go with 6,000
// stereo samples.
std::shared_ptr<AudioClip> Streamed(std::shared_ptr<AudioStream> stream, int channels,
                                    std::size_t frames) {
  auto clip = AudioClip::CreateUnfilled("streamed", channels, frames);
  clip->SetStream(std::move(stream));
  return clip;
}

// The buffer starts at 99, far outside the output range, so a sample that Render failed to write,
// or merely added to, would show up in the comparisons.
std::vector<float> Render(AudioMixer& mixer, std::size_t frames) {
  std::vector<float> out(2 * frames, 99.0f);
  mixer.Render(out.data(), frames);
  return out;
}

// Gives each test a fresh mixer with the three game groups. The mixer owns the voices, so the
// pointers that Play returns are good until DestroyVoice or the end of the test.
class AudioRender : public testing::Test {
 protected:
  // A playing voice on `group`.
  AudioVoice* Play(std::shared_ptr<const AudioClip> clip, const char* group = "Master") {
    // The clip goes in before Play because SetClip stops a voice and Play does nothing without a
    // clip. The group name must be one the mixer has, as the lookup result is dereferenced
    // unchecked.
    AudioVoice* voice = mixer_.CreateVoice();
    voice->SetClip(std::move(clip));
    EXPECT_TRUE(voice->SetOutput(*mixer_.FindGroup(group)));
    voice->Play();
    return voice;
  }

  AudioMixer mixer_{GameMixer()};
};

// One row of the gain table: parameters are in decibels and voice volumes are plain factors.
struct MixCase {
  const char* label;
  float master_db, music_db, sounds_db, volume_sounds_db;
  float music_volume, sounds_volume;
  float expected;  // Music plays 0.2, Sounds 0.3, and a voice straight on Master 0.1
};

class AudioMixSum : public AudioRender, public testing::WithParamInterface<MixCase> {};

TEST_P(AudioMixSum, OutputIsVolumeTimesGroupChainSummed) {
  const MixCase& c = GetParam();
  // Parameters and volumes are set before anything is rendered; a change while a voice sounds
  // would ramp and spoil the flat sum.
  mixer_.SetFloat("MasterVolume", c.master_db);
  mixer_.SetFloat("MusicVolume", c.music_db);
  mixer_.SetFloat("SoundsVolume", c.sounds_db);
  mixer_.SetFloat("VolumeSounds", c.volume_sounds_db);
  Play(Constant(0.2f, 1000), "Music")->SetVolume(c.music_volume);
  Play(Constant(0.3f, 1000), "Sounds")->SetVolume(c.sounds_volume);
  Play(Constant(0.1f, 1000), "Master");
  // A voice starts at its full gain, so the sum is flat from the first frame. The clips store
  // 16-bit samples, so 0.1, 0.2 and 0.3 are each a little off.
  const std::vector<float> out = Render(mixer_, 256);
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (c.expected == 0.0f) {
      // Silence is compared exactly. -80 dB as a plain factor is 0.0001 and would leave a trace
      // below the tolerance used for the other rows.
      ASSERT_EQ(out[i], 0.0f) << "sample " << i;
    } else {
      ASSERT_NEAR(out[i], c.expected, 1e-4f) << "sample " << i;
    }
  }
}

// -6.0206 dB is a factor of one half and 6.0206 dB a factor of two. In "master_half_voices_half"
// the sum is (0.2 * 0.5 + 0.3 * 0.5 + 0.1) * 0.5 = 0.175; in "master_boost" it is (0 + 0.15 + 0.1)
// * 2 = 0.5. In "both_sounds_stages" the sounds add 0.3 * 0.01 = 0.003 to the other 0.3.
INSTANTIATE_TEST_SUITE_P(
    GainTable, AudioMixSum,
    testing::Values(MixCase{"unity", 0, 0, 0, 0, 1, 1, 0.6f},
                    MixCase{"music_half", 0, -6.0206f, 0, 0, 1, 1, 0.5f},
                    MixCase{"sounds_silenced", 0, 0, -80, 0, 1, 1, 0.3f},
                    MixCase{"below_silence", 0, -100, 0, 0, 1, 1, 0.4f},
                    MixCase{"both_sounds_stages", 0, 0, -20, -20, 1, 1, 0.303f},
                    MixCase{"master_half_voices_half", -6.0206f, 0, 0, 0, 0.5f, 0.5f, 0.175f},
                    MixCase{"master_boost", 6.0206f, -80, 0, 0, 1, 0.5f, 0.5f},
                    MixCase{"voice_volume_zero", 0, 0, 0, 0, 0, 1, 0.4f},
                    MixCase{"master_silenced", -80, 6, 6, 6, 1, 1, 0.0f}),
    [](const testing::TestParamInfo<MixCase>& info) { return std::string(info.param.label); });

TEST_F(AudioRender, StereoClipKeepsItsChannelsAndMonoFeedsBoth) {
  Play(AudioClip::Create(
      "lr", 2, std::vector<float>{0.25f, -0.5f, 0.25f, -0.5f, 0.25f, -0.5f, 0.25f, -0.5f}));
  Play(Constant(0.1f, 4));
  // Only two of the clips' four frames are rendered, so both voices are still sounding: 0.25 + 0.1
  // on the left and -0.5 + 0.1 on the right.
  const std::vector<float> out = Render(mixer_, 2);
  for (std::size_t frame = 0; frame < 2; ++frame) {
    EXPECT_NEAR(out[2 * frame], 0.35f, 1e-4f);
    EXPECT_NEAR(out[2 * frame + 1], -0.4f, 1e-4f);
  }
}

// Panning only turns down the far side: at 0.5 the left gets 1 - 0.5 of its level, 0.2 of 0.4, and
// the right stays at 0.4. Values past 1 count as 1, and NaN counts as the centre.
TEST_F(AudioRender, PanIsABalanceThatKeepsTheNearSideWhole) {
  struct Case {
    float pan, left, right;
  };
  for (const Case& c :
       {Case{0, 0.4f, 0.4f}, Case{-1, 0.4f, 0}, Case{1, 0, 0.4f}, Case{0.5f, 0.2f, 0.4f},
        Case{-0.25f, 0.4f, 0.3f}, Case{7, 0, 0.4f}, Case{std::nanf(""), 0.4f, 0.4f}}) {
    AudioMixer mixer{GameMixer()};
    AudioVoice* voice = mixer.CreateVoice();
    voice->SetClip(Constant(0.4f, 8));
    voice->SetOutput(*mixer.FindGroup("Master"));
    voice->SetPan(c.pan);
    voice->Play();
    const std::vector<float> out = Render(mixer, 2);
    EXPECT_NEAR(out[2], c.left, 1e-4f) << c.pan;
    EXPECT_NEAR(out[3], c.right, 1e-4f) << c.pan;
  }
}

// A voice that has a clip but was not started adds nothing, yet the silent frames still count as
// rendered.
TEST_F(AudioRender, NothingPlayingRendersSilence) {
  mixer_.CreateVoice()->SetClip(Constant(0.5f, 100));  // never played
  for (float sample : Render(mixer_, 64))
    ASSERT_EQ(sample, 0.0f);
  EXPECT_EQ(mixer_.frames_rendered(), 64u);
}

TEST_F(AudioRender, PitchScalesPlaybackRateWithLinearInterpolation) {
  constexpr std::size_t kFrames = 4800;
  for (float pitch : {0.5f, 0.75f, 1.0f, 1.5f, 2.0f, 3.0f}) {
    SCOPED_TRACE(testing::Message() << "pitch " << pitch);
    AudioMixer mixer(GameMixer());
    AudioVoice* voice = mixer.CreateVoice();
    voice->SetClip(Ramp(kFrames));
    voice->SetPitch(pitch);
    voice->Play();
    // At the slowest pitch, 0.5, the clip lasts exactly twice its length, so one extra frame lets
    // the end be seen at every pitch tried.
    const std::vector<float> out = Render(mixer, 2 * kFrames + 1);
    // The first output frame at or past the clip's end: 4,800 / 0.75 = 6,400 and 4,800 / 3 =
    // 1,600.
    const auto end = static_cast<std::size_t>(std::ceil(kFrames / pitch));
    for (std::size_t frame = 0; frame < 2 * kFrames + 1; ++frame) {
      const double source = static_cast<double>(frame) * pitch;
      if (source < kFrames - 1) {
        ASSERT_NEAR(out[2 * frame], source * kRampSlope, 1e-6) << "frame " << frame;
      } else if (source < kFrames) {
        // The last frame leans towards the silence after the clip.
        const double last = (kFrames - 1) * kRampSlope;
        // The weight falls from 1 to 0 across the last frame: at pitch 0.5, source 4,799.5 gives
        // half of the last sample.
        ASSERT_NEAR(out[2 * frame], last * (kFrames - source), 1e-6) << "frame " << frame;
      } else if (frame >= end) {
        ASSERT_EQ(out[2 * frame], 0.0f) << "frame " << frame << " is past the clip's end";
      }
    }
    EXPECT_FALSE(voice->IsPlaying());
  }
}

TEST_F(AudioRender, PitchZeroHaltsInPlaceAndResumes) {
  AudioVoice* voice = Play(Ramp(48000));
  Render(mixer_, 100);
  voice->SetPitch(0.0f);
  const std::vector<float> halted = Render(mixer_, 200);
  EXPECT_TRUE(voice->IsPlaying());
  // The fade repeats the held sample and does not use up the clip, so the position is still
  // exactly the 100 frames played before the halt.
  EXPECT_DOUBLE_EQ(voice->position_seconds(), 100 / kRate);
  // The held sample fades out instead of cutting off, then the voice is silent.
  for (std::size_t frame = 1; frame < AudioVoice::kGainRampFrames; ++frame) {
    ASSERT_LT(halted[2 * frame], halted[2 * frame - 2]);
  }
  for (std::size_t frame = AudioVoice::kGainRampFrames; frame < 200; ++frame) {
    ASSERT_EQ(halted[2 * frame], 0.0f);
  }

  voice->SetPitch(1.0f);
  // The gain climbs back over the ramp while the position already moves, so samples are compared
  // only after the ramp, where output frame n is clip frame 100 + n.
  const std::vector<float> resumed = Render(mixer_, 200);
  for (std::size_t frame = AudioVoice::kGainRampFrames; frame < 200; ++frame) {
    ASSERT_NEAR(resumed[2 * frame], static_cast<double>(100 + frame) * kRampSlope, 1e-6);
  }
  EXPECT_DOUBLE_EQ(voice->position_seconds(), 300 / kRate);
}

TEST_F(AudioRender, NonLoopingVoiceStopsAtItsEnd) {
  AudioVoice* voice = Play(Constant(0.5f, 1000));
  // Leaves exactly one frame of the clip, so the next block has sound in its first frame only and
  // the stop falls inside the block.
  Render(mixer_, 999);
  EXPECT_TRUE(voice->IsPlaying());
  const std::vector<float> out = Render(mixer_, 100);
  EXPECT_FALSE(voice->IsPlaying());
  EXPECT_EQ(voice->position_seconds(), 0.0);
  EXPECT_EQ(out[0], 0.5f) << "the last frame still sounds";
  for (std::size_t i = 2; i < out.size(); ++i)
    ASSERT_EQ(out[i], 0.0f);

  voice->Play();
  EXPECT_EQ(Render(mixer_, 1)[0], 0.5f) << "a finished voice plays again";
}

// The voice must be seen to stop as soon as its last frame is mixed, without another block to
// notice that nothing is left.
TEST_F(AudioRender, EndingExactlyWithABlockStopsInThatBlock) {
  AudioVoice* voice = Play(Constant(0.5f, 512));
  Render(mixer_, 512);
  EXPECT_FALSE(voice->IsPlaying());
}

TEST_F(AudioRender, LoopingVoiceWrapsAround) {
  constexpr std::size_t kFrames = 300;
  for (float pitch : {1.0f, 0.5f, 1.25f}) {
    SCOPED_TRACE(testing::Message() << "pitch " << pitch);
    AudioMixer mixer(GameMixer());
    AudioVoice* voice = mixer.CreateVoice();
    voice->SetClip(Ramp(kFrames));
    voice->SetLoop(true);
    voice->SetPitch(pitch);
    voice->Play();
    const std::vector<float> out = Render(mixer, 1000);
    EXPECT_TRUE(voice->IsPlaying());
    for (std::size_t frame = 0; frame < 1000; ++frame) {
      // Between the last sample and the first the voice interpolates across the loop point.
      const double source = std::fmod(static_cast<double>(frame) * pitch, kFrames);
      const auto index = static_cast<std::size_t>(source);
      const double from = static_cast<double>(index) * kRampSlope;
      // The sample after the last is the first one. At pitch 0.5, output frame 599 is at source
      // 299.5, half-way between step 299 and step 0, which gives 149.5 steps.
      const double to = static_cast<double>((index + 1) % kFrames) * kRampSlope;
      ASSERT_NEAR(out[2 * frame], from + (to - from) * (source - static_cast<double>(index)), 1e-7)
          << "frame " << frame;
    }
    // At pitch 1.25 the voice has moved 1,250 frames, four rounds of 300 and 50 more.
    EXPECT_DOUBLE_EQ(voice->position_seconds(), std::fmod(1000.0 * pitch, kFrames) / kRate);
  }
}

// Each output frame moves 16 source frames through a clip of three, so taking off the clip's
// length once per step would not bring the position back inside. After 1,000 frames it is 16,000 %
// 3 = 1.
TEST_F(AudioRender, LoopingWithAStepLongerThanTheClipStillWraps) {
  AudioVoice* voice = Play(Ramp(3));
  voice->SetLoop(true);
  voice->SetPitch(AudioVoice::kMaxPitch);
  Render(mixer_, 1000);
  EXPECT_TRUE(voice->IsPlaying());
  EXPECT_DOUBLE_EQ(voice->position_seconds(), static_cast<double>(16000 % 3) / kRate);
}

// Stop cuts the sound from the very next frame and rewinds, unlike disabling or a pitch of zero,
// which fade out over the gain ramp and keep the place.
TEST_F(AudioRender, StopSilencesAVoiceMidClip) {
  AudioVoice* voice = Play(Constant(0.5f, 48000));
  Render(mixer_, 100);
  voice->Stop();
  EXPECT_FALSE(voice->IsPlaying());
  EXPECT_EQ(voice->position_seconds(), 0.0);
  for (float sample : Render(mixer_, 100))
    ASSERT_EQ(sample, 0.0f);
}

TEST_F(AudioRender, DisabledVoiceIsSilentAndKeepsItsPlace) {
  AudioVoice* voice = mixer_.CreateVoice();
  voice->SetClip(Ramp(48000));
  // Disabled before it starts, the voice has no sound to fade out, so silence holds from the first
  // frame and the position stays at 0.
  voice->SetEnabled(false);
  voice->Play();
  for (float sample : Render(mixer_, 500))
    ASSERT_EQ(sample, 0.0f);
  EXPECT_TRUE(voice->IsPlaying());
  EXPECT_EQ(voice->position_seconds(), 0.0);

  voice->SetEnabled(true);
  const std::vector<float> out = Render(mixer_, 100);
  // Frame 80 is past the fade-in, and its value shows that the clip began at frame 0 when the
  // voice was enabled.
  EXPECT_NEAR(out[2 * 80], 80 * kRampSlope, 1e-7) << "playback goes on from where it was";

  // Disabling mid-play fades out over the ramp, then holds the position.
  voice->SetEnabled(false);
  const std::vector<float> fading = Render(mixer_, 100);
  EXPECT_GT(fading[0], 0.0f);
  for (std::size_t i = 2 * AudioVoice::kGainRampFrames; i < fading.size(); ++i) {
    ASSERT_EQ(fading[i], 0.0f);
  }
  // While fading, the voice keeps moving through its clip, so it comes to rest at the 100 frames
  // played plus the length of the ramp. A halt by pitch zero holds its position during the fade
  // instead.
  const double held = voice->position_seconds();
  Render(mixer_, 1000);
  EXPECT_EQ(voice->position_seconds(), held);
  EXPECT_EQ(held, (100 + AudioVoice::kGainRampFrames) / kRate);
}

// Play is accepted on a clip without samples, and the voice counts as playing while it waits.
TEST_F(AudioRender, AVoiceOnAnUnfilledClipWaitsAtItsStartUntilTheSamplesAreIn) {
  const auto later = AudioClip::CreateUnfilled("later", 1, 1000);
  AudioVoice* voice = Play(later);
  EXPECT_TRUE(voice->IsPlaying());
  for (float sample : Render(mixer_, 256))
    ASSERT_EQ(sample, 0.0f);
  mixer_.Advance(256);
  EXPECT_EQ(voice->position_seconds(), 0.0) << "neither mixing nor skipping moves it";

  std::vector<float> ramp(1000);
  for (std::size_t i = 0; i < ramp.size(); ++i)
    ramp[i] = static_cast<float>(i) * kRampSlope;
  later->Fill(ramp);
  const std::vector<float> out = Render(mixer_, 100);
  EXPECT_EQ(out[0], 0.0f);
  // An exact match at frame 99, with no ramp in front of it: having waited, the voice starts at
  // full gain as a new one does.
  EXPECT_EQ(out[2 * 99], 99 * kRampSlope) << "plays from its first frame";
}

TEST_F(AudioRender, AVoiceOnADroppedClipWaitsAgainUntilItIsRefilled) {
  const auto clip = AudioClip::CreateUnfilled("again", 1, 1000);
  clip->Fill(std::vector<float>(1000, 0.25f));
  AudioVoice* voice = Play(clip);
  EXPECT_EQ(Render(mixer_, 10)[0], 0.25f);

  // The voice is stopped before the samples are dropped, so nothing is playing them when they go.
  // The clip then behaves like one that has not been filled yet.
  voice->Stop();
  clip->DropSamples();
  voice->Play();
  for (float sample : Render(mixer_, 256))
    ASSERT_EQ(sample, 0.0f);
  EXPECT_EQ(voice->position_seconds(), 0.0);

  clip->Fill(std::vector<float>(1000, 0.5f));
  EXPECT_EQ(Render(mixer_, 10)[0], 0.5f) << "starts at full gain with the new samples";
}

TEST_F(AudioRender, PlaysTellsWhetherALiveVoiceIsPlayingTheClip) {
  const auto clip = Constant(0.25f, 100);
  // Same contents, different object: Plays goes by which clip it is, not by how it sounds.
  const auto other = Constant(0.25f, 100);
  EXPECT_FALSE(mixer_.Plays(*clip)) << "no voice";
  AudioVoice* voice = mixer_.CreateVoice();
  voice->SetClip(clip);
  EXPECT_FALSE(mixer_.Plays(*clip)) << "set, not started";
  voice->Play();
  EXPECT_TRUE(mixer_.Plays(*clip));
  EXPECT_FALSE(mixer_.Plays(*other));
  voice->SetEnabled(false);
  voice->SetPitch(0.0f);
  EXPECT_TRUE(mixer_.Plays(*clip)) << "muted and halted, it still holds its place";
  voice->SetEnabled(true);
  voice->SetPitch(1.0f);
  Render(mixer_, 200);
  EXPECT_FALSE(mixer_.Plays(*clip)) << "a one-shot past its end";
  voice->Play();
  ASSERT_TRUE(mixer_.DestroyVoice(voice));
  EXPECT_FALSE(mixer_.Plays(*clip)) << "destroyed while playing";
}

TEST_F(AudioRender, GainChangesRampInsteadOfJumping) {
  Play(Constant(0.5f, 48000), "Sounds")->SetVolume(1.0f);
  // A few frames at full gain first, so that the change meets a voice already sounding and has
  // something to ramp from.
  Render(mixer_, 10);
  mixer_.SetFloat("VolumeSounds", -80.0f);
  const std::vector<float> out = Render(mixer_, 100);
  for (std::size_t frame = 1; frame < AudioVoice::kGainRampFrames; ++frame) {
    const float step = out[2 * frame - 2] - out[2 * frame];
    ASSERT_GT(step, 0.0f);
    // A straight ramp from 0.5 to 0 falls by 0.5 / kGainRampFrames each frame. The bound allows
    // that step plus rounding, so a jump would fail.
    ASSERT_LT(step, 0.5f / AudioVoice::kGainRampFrames + 1e-6f);
  }
  EXPECT_EQ(out[2 * AudioVoice::kGainRampFrames], 0.0f);
}

// Output is compared for exact equality, so gain ramps and positions must be carried over block
// edges without any difference in rounding.
TEST(AudioRenderDeterminism, BlockSizeDoesNotChangeTheOutput) {
  // The same events rendered in different block sizes, ramps crossing block edges included.
  const auto render = [](std::size_t block) {
    AudioMixer mixer(GameMixer());
    AudioVoice* voice = mixer.CreateVoice();
    voice->SetClip(Ramp(20000));
    voice->SetOutput(*mixer.FindGroup("Music"));
    voice->SetPitch(1.37f);
    voice->Play();
    std::vector<float> out;
    const auto run = [&](std::size_t frames) {
      // The last part is cut short so that each stretch is exactly 100 frames and the changes
      // between stretches meet the same frame at every block size: 7 gives fourteen blocks and
      // then one of 2.
      for (std::size_t done = 0; done < frames; done += block) {
        const std::vector<float> part = Render(mixer, std::min(block, frames - done));
        out.insert(out.end(), part.begin(), part.end());
      }
    };
    run(100);
    voice->SetVolume(0.3f);
    run(100);
    mixer.SetFloat("MusicVolume", -9.0f);
    voice->SetPitch(0.61f);
    run(100);
    voice->SetEnabled(false);
    run(100);
    return out;
  };
  const std::vector<float> whole = render(100);
  for (std::size_t block : {1, 7, 33, 64})
    EXPECT_EQ(render(block), whole) << "block " << block;
}

TEST(AudioAdvance, VoicesMoveOnAndEndExactlyAsWhenRendered) {
  // Two mixers meet the same events, one rendered and one only advanced: every voice must be at
  // the same place and as alive in both after every block, fades and halts included.
  struct Side {
    AudioMixer mixer{GameMixer()};
    std::vector<AudioVoice*> voices;
  };
  Side rendered, advanced;
  for (Side* side : {&rendered, &advanced}) {
    // The order of the calls below matters, since the later changes pick voices by index.
    auto add = [side](std::shared_ptr<const AudioClip> clip, bool loop, float pitch) {
      AudioVoice* voice = side->mixer.CreateVoice();
      voice->SetClip(std::move(clip));
      voice->SetLoop(loop);
      voice->SetPitch(pitch);
      voice->Play();
      side->voices.push_back(voice);
    };
    add(Constant(0.5f, 2500), false, 1.0f);  // a one-shot that ends
    add(Ramp(700), true, 1.37f);             // a loop at an odd rate
    add(Ramp(48000), false, 1.0f);           // disabled mid-play below
    add(Ramp(48000), false, 0.8f);           // turned down to silence below
  }
  auto both = [&](const std::function<void(Side&)>& change) {
    change(rendered);
    change(advanced);
  };
  for (int block = 0; block < 40; ++block) {
    // Lengths cycle through 97, 128, 159, 190 and 221, so the changes, fades and clip ends fall at
    // varying places in a block. Five blocks are 795 frames.
    const std::size_t frames = 97 + 31 * static_cast<std::size_t>(block % 5);
    if (block == 7)
      both([](Side& s) { s.voices[2]->SetEnabled(false); });
    if (block == 11)
      both([](Side& s) { s.voices[2]->SetEnabled(true); });
    if (block == 13)
      both([](Side& s) { s.voices[3]->SetVolume(0); });
    if (block == 17)
      both([](Side& s) { s.mixer.SetFloat("MasterVolume", -80); });
    // The one-shot of 2,500 frames ended in block 16, after 2,610 frames. From here to the end of
    // the loop are 2,796 more, enough for it to end a second time.
    if (block == 23)
      both([](Side& s) { s.voices[0]->Play(); });
    Render(rendered.mixer, frames);
    advanced.mixer.Advance(frames);
    for (std::size_t v = 0; v < rendered.voices.size(); ++v) {
      // Checked after each block, so a difference is reported where it first appears. Positions
      // are compared exactly, which requires Advance to step them just as Render does.
      ASSERT_EQ(advanced.voices[v]->IsPlaying(), rendered.voices[v]->IsPlaying())
          << "voice " << v << " after block " << block;
      ASSERT_EQ(advanced.voices[v]->position_seconds(), rendered.voices[v]->position_seconds())
          << "voice " << v << " after block " << block;
    }
  }
  EXPECT_FALSE(rendered.voices[0]->IsPlaying()) << "the one-shot ended";
  EXPECT_TRUE(rendered.voices[1]->IsPlaying());
  EXPECT_EQ(advanced.mixer.frames_rendered(), 0u) << "nothing was mixed";
}

// Voices at 0.5 add up to 1, 2, 4 and 8, all at or past full scale. The limiter has to keep the
// result below 1, still rising with the sum, and mirror it exactly for negative input.
TEST(AudioRenderLimiter, LoudSumsAreSoftLimitedIntoFullScale) {
  float previous = 0.0f;
  for (int voices : {2, 4, 8, 16}) {
    AudioMixer mixer(GameMixer());
    AudioMixer negative(GameMixer());
    for (int i = 0; i < voices; ++i) {
      for (auto [target, level] : {std::pair{&mixer, 0.5f}, std::pair{&negative, -0.5f}}) {
        AudioVoice* voice = target->CreateVoice();
        voice->SetClip(Constant(level, 100));
        voice->Play();
      }
    }
    const float out = Render(mixer, 1)[0];
    EXPECT_GT(out, previous) << voices << " voices: a louder sum stays louder";
    EXPECT_LT(out, 1.0f) << voices << " voices";
    EXPECT_EQ(Render(negative, 1)[0], -out) << voices << " voices";
    previous = out;
  }
  // The loudest case, a sum of 8, must come close to full scale, so a limiter that merely turned
  // everything down would fail.
  EXPECT_GT(previous, 0.95f);
}

TEST_F(AudioRender, RmsOfLastMeasuresTheRecentOutput) {
  EXPECT_EQ(mixer_.RmsOfLast(1.0), 0.0) << "nothing rendered yet";
  AudioVoice* voice = Play(MakeTone("sine", 2.0, 1000.0, 0.5f));
  // 150 blocks of 480 frames are 1.5 seconds, which is less than the tone's two, so it is still
  // sounding when Stop is called. A sine's RMS is its amplitude over the square root of two, here
  // about 0.354.
  for (int block = 0; block < 150; ++block)
    Render(mixer_, 480);
  EXPECT_NEAR(mixer_.RmsOfLast(1.0), 0.5 / std::sqrt(2.0), 1e-4);
  EXPECT_NEAR(mixer_.RmsOfLast(0.01), 0.5 / std::sqrt(2.0), 1e-4);

  voice->Stop();
  for (int block = 0; block < 50; ++block)
    Render(mixer_, 480);
  EXPECT_EQ(mixer_.RmsOfLast(0.5), 0.0);
  // Half of the window is silent, which halves the mean square and so divides the RMS by the
  // square root of two again: about 0.25.
  EXPECT_NEAR(mixer_.RmsOfLast(1.0), 0.5 / std::sqrt(2.0) / std::sqrt(2.0), 1e-4)
      << "half a second of sine in the last second";
  EXPECT_NEAR(mixer_.RmsOfLast(600.0), mixer_.RmsOfLast(2.0), 1e-12)
      << "asking past what was rendered covers what there is";
  EXPECT_EQ(mixer_.frames_rendered(), 96000u);
}

// The history is limited to 60 seconds: a longer request is answered from the last minute, even
// though more has been rendered.
TEST_F(AudioRender, RmsOfLastReachesBackOneMinuteAtMost) {
  AudioVoice* voice = Play(Constant(0.5f, 480));
  voice->SetLoop(true);
  // One buffer of a tenth of a second serves all the blocks, so ten of them make a second.
  std::vector<float> block(2 * 4800);
  const auto render_seconds = [&](int seconds) {
    for (int i = 0; i < 10 * seconds; ++i)
      mixer_.Render(block.data(), 4800);
  };
  render_seconds(10);
  voice->Stop();
  render_seconds(60);
  EXPECT_EQ(mixer_.RmsOfLast(600.0), 0.0) << "the loud start is older than a minute";

  voice->Play();
  render_seconds(30);
  EXPECT_NEAR(mixer_.RmsOfLast(30.0), 0.5, 1e-6);
  // 30 loud seconds out of 60 give sqrt(0.25 / 2), about 0.354.
  EXPECT_NEAR(mixer_.RmsOfLast(600.0), 0.5 * std::sqrt(0.5), 1e-6) << "half of the last minute";
  EXPECT_EQ(mixer_.frames_rendered(), 100u * AudioClip::kSampleRateHz);
}

TEST_F(AudioRender, PositionIsReadableAndSettable) {
  AudioVoice* voice = Play(Ramp(48000));
  voice->SetPositionSeconds(0.25);
  EXPECT_DOUBLE_EQ(voice->position_seconds(), 0.25);
  const std::vector<float> out = Render(mixer_, 10);
  // A quarter second is 12,000 frames at 48,000 a second, and on the ramp the sample's value tells
  // which frame was read.
  EXPECT_NEAR(out[0], 12000 * kRampSlope, 1e-6);
  EXPECT_DOUBLE_EQ(voice->position_seconds(), 0.25 + 10 / kRate);

  voice->SetPositionSeconds(-3.0);
  EXPECT_EQ(voice->position_seconds(), 0.0);

  voice->SetLoop(true);
  voice->SetPositionSeconds(2.5);
  // 2.5 seconds in a one-second clip is two whole rounds and a half.
  EXPECT_DOUBLE_EQ(voice->position_seconds(), 0.5) << "a looping voice wraps";

  voice->SetLoop(false);
  voice->SetPositionSeconds(2.5);
  EXPECT_DOUBLE_EQ(voice->position_seconds(), 1.0) << "others stop at the end";
  // Moving to the end does not stop the voice by itself; the next render finds nothing left to
  // play, stays silent and stops it.
  for (float sample : Render(mixer_, 10))
    ASSERT_EQ(sample, 0.0f);
  EXPECT_FALSE(voice->IsPlaying());
}

// Volume is kept within 0 to 1 and pitch within 0 to kMaxPitch, so a negative pitch halts a voice
// and does not play it backwards. NaN volume becomes 0.
TEST_F(AudioRender, VoiceSettingsAreClamped) {
  AudioVoice* voice = mixer_.CreateVoice();
  voice->SetVolume(3.0f);
  EXPECT_EQ(voice->volume(), 1.0f);
  voice->SetVolume(-1.0f);
  EXPECT_EQ(voice->volume(), 0.0f);
  voice->SetVolume(std::nanf(""));
  EXPECT_EQ(voice->volume(), 0.0f);
  voice->SetPitch(-2.0f);
  EXPECT_EQ(voice->pitch(), 0.0f);
  voice->SetPitch(1000.0f);
  EXPECT_EQ(voice->pitch(), AudioVoice::kMaxPitch);
  // Three groups have ids 0 to 2, which makes 3 the first bad one. A refused output leaves the
  // voice where it was, on its default, Master.
  EXPECT_FALSE(voice->SetOutput(AudioGroupId{3})) << "the mixer has three groups";
  EXPECT_EQ(voice->output(), *mixer_.FindGroup("Master"));
}

TEST_F(AudioRender, PlayNeedsAClipAndSetClipStops) {
  AudioVoice* voice = mixer_.CreateVoice();
  voice->Play();
  EXPECT_FALSE(voice->IsPlaying());
  // A clip of no frames is treated like no clip: Play has nothing to start.
  voice->SetClip(AudioClip::Create("empty", 1, std::vector<float>{}));
  voice->Play();
  EXPECT_FALSE(voice->IsPlaying());
  voice->SetClip(Constant(0.5f, 100));
  voice->Play();
  EXPECT_TRUE(voice->IsPlaying());
  // The new clip has the same length and contents, yet setting it still stops the voice.
  voice->SetClip(Constant(0.5f, 100));
  EXPECT_FALSE(voice->IsPlaying());
}

TEST_F(AudioRender, DestroyedVoicesLeaveTheMixAndComeBackFresh) {
  AudioVoice* kept = Play(Constant(0.25f, 1000));
  AudioVoice* dropped = Play(Constant(0.5f, 1000), "Music");
  dropped->SetVolume(0.5f);
  EXPECT_TRUE(mixer_.DestroyVoice(dropped));
  // A voice can be destroyed once; the second call changes nothing and returns false.
  EXPECT_FALSE(mixer_.DestroyVoice(dropped));
  // A copy of a live voice has equal contents but is not one of the mixer's, so it is refused and
  // the voice it was copied from plays on.
  AudioVoice stranger = *kept;
  EXPECT_FALSE(mixer_.DestroyVoice(&stranger));
  EXPECT_EQ(Render(mixer_, 1)[0], 0.25f);

  // Whether or not the destroyed voice's storage is used again, none of its volume, clip or group
  // may show in a new one.
  AudioVoice* reused = mixer_.CreateVoice();
  EXPECT_FALSE(reused->IsPlaying());
  EXPECT_EQ(reused->volume(), 1.0f);
  EXPECT_EQ(reused->clip(), nullptr);
  EXPECT_EQ(reused->output(), *mixer_.FindGroup("Master"));

  // Voices keep their address however many more are made.
  std::vector<AudioVoice*> more;
  // Enough voices to make the mixer's storage grow several times; the older pointer is then read
  // to see that it still leads to its voice.
  for (int i = 0; i < 1000; ++i)
    more.push_back(mixer_.CreateVoice());
  EXPECT_EQ(kept->clip()->frames(), 1000u);
  EXPECT_TRUE(kept->IsPlaying());
}

TEST_F(AudioRender, PlayingSixteenVoicesAllocatesNothing) {
  // Clips, voices and the output buffer are made before counting starts. Voices 4, 9 and 14 get
  // the streamed clip, so its four readers are enough for them.
  const std::shared_ptr<const AudioClip> clips[] = {
      MakeTone("tone", 0.5, 440.0, 0.1f), MakePickupChime("chime"), MakeClick("click"),
      AudioClip::Create("stereo", 2, std::vector<float>(2 * 9000, 0.05f)),
      Streamed(std::make_shared<PieceStream>(StoredExactly(2 * 3000, 5), 2, 4), 2, 3000)};
  const char* groups[] = {"Master", "Music", "Sounds"};
  std::vector<AudioVoice*> voices;
  for (int i = 0; i < 16; ++i) {
    AudioVoice* voice = mixer_.CreateVoice();
    voice->SetClip(clips[i % 5]);
    voice->SetOutput(*mixer_.FindGroup(groups[i % 3]));
    voice->SetLoop(i % 2 == 0);
    voice->SetPitch(0.5f + 0.2f * static_cast<float>(i));
    voices.push_back(voice);
  }
  std::vector<float> block(2 * 512);

  // Play is inside the counted stretch, so starting a voice and taking a stream's reader must not
  // allocate either.
  const std::size_t before = allocation_count.load();
  for (AudioVoice* voice : voices)
    voice->Play();
  for (int i = 0; i < 200; ++i) {
    if (i == 50)
      mixer_.SetFloat("SoundsVolume", -12.0f);
    if (i == 60)
      voices[3]->SetVolume(0.2f);
    if (i == 70)
      voices[5]->SetEnabled(false);
    if (i == 80)
      voices[7]->SetPitch(0.0f);
    if (i == 90)
      voices[2]->Play();
    // Voice 4 loops on the streamed clip, so this also covers giving a reader back without
    // touching the heap.
    if (i == 100)
      voices[4]->Stop();
    mixer_.Render(block.data(), 512);
  }
  // Read before the checks below, since the test framework may allocate by itself.
  const std::size_t after = allocation_count.load();

  EXPECT_EQ(after - before, 0u);
  // Shows that the voices were really heard, as a mixer that did nothing would allocate nothing
  // too.
  EXPECT_GT(mixer_.RmsOfLast(1.0), 0.0);
}

struct StreamCase {
  const char* label;
  int channels;
  float pitch;
  bool loop;
};

class StreamedVoice : public testing::TestWithParam<StreamCase> {};

TEST_P(StreamedVoice, SoundsAndMovesAsTheSameSamplesStoredDo) {
  // One script of changes met by a voice on a stored clip, one on a streamed clip of the same
  // samples, and one on the streamed clip that is only advanced: the first two mix the same
  // floats, and all three stay at the same place. Halfway through, each changes to a second
  // track, as the music does.
  const StreamCase& c = GetParam();
  constexpr std::size_t kFrames = 1000;
  const std::vector<float> samples = StoredExactly(kFrames * c.channels, 7);
  // The second track is 500 frames, half as long as the first, so a voice that kept the old length
  // or reader would soon differ.
  const std::vector<float> next_samples = StoredExactly(kFrames * c.channels / 2, 8);
  struct Side {
    AudioMixer mixer{GameMixer()};
    AudioVoice* voice = nullptr;
    std::shared_ptr<const AudioClip> next;
  };
  Side stored, streamed, advanced;
  // Two readers, because the rendered and the advanced voice play the same clip at the same time
  // and hold one each.
  const auto stream = std::make_shared<PieceStream>(samples, c.channels, 2);
  const std::shared_ptr<const AudioClip> streamed_clip = Streamed(stream, c.channels, kFrames);
  const std::shared_ptr<const AudioClip> next_streamed_clip =
      Streamed(std::make_shared<PieceStream>(next_samples, c.channels, 2), c.channels, kFrames / 2);
  for (Side* side : {&stored, &streamed, &advanced}) {
    side->voice = side->mixer.CreateVoice();
    side->next =
        side == &stored ? AudioClip::Create("next", c.channels, next_samples) : next_streamed_clip;
    side->voice->SetClip(side == &stored ? AudioClip::Create("stored", c.channels, samples)
                                         : streamed_clip);
    side->voice->SetOutput(*side->mixer.FindGroup("Music"));
    side->voice->SetPitch(c.pitch);
    side->voice->SetLoop(c.loop);
    side->voice->Play();
  }
  for (int block = 0; block < 40; ++block) {
    for (Side* side : {&stored, &streamed, &advanced}) {
      AudioVoice& voice = *side->voice;
      if (block == 5)
        voice.SetVolume(0.4f);
      if (block == 9)
        voice.SetPitch(c.pitch * 0.5f + 0.3f);
      if (block == 12)
        voice.SetEnabled(false);
      if (block == 14)
        voice.SetEnabled(true);
      // The streamed voice has to sound from the same frame as the stored one when the group comes
      // back at block 20, so its reader must not lose its place in the silence.
      if (block == 16)
        side->mixer.SetFloat("MusicVolume", AudioMixer::kSilenceDb);
      if (block == 20)
        side->mixer.SetFloat("MusicVolume", -3.0f);
      // A place between two frames: the first sample blends frames 700 and 701, so the reader must
      // supply both after the jump.
      if (block == 24)
        voice.SetPositionSeconds(700.5 / kRate);
      if (block == 26) {
        voice.SetClip(side->next);
        // SetClip stopped the voice, so it has to be started again to go on with the second track.
        voice.Play();
      }
      if (block == 28)
        voice.Play();
      if (block == 31)
        voice.SetPitch(0.0f);
      if (block == 33)
        voice.SetPitch(c.pitch);
    }
    // 61, 98, 135 and 172 frames in turn, so clip ends and loop points fall at different places
    // within the blocks.
    const std::size_t frames = 61 + 37 * static_cast<std::size_t>(block % 4);
    // Exact equality is possible because StoredExactly's samples lose nothing in 16-bit storage,
    // so both voices work from the same floats.
    ASSERT_EQ(Render(streamed.mixer, frames), Render(stored.mixer, frames)) << "block " << block;
    advanced.mixer.Advance(frames);
    for (const Side* side : {&streamed, &advanced}) {
      ASSERT_EQ(side->voice->IsPlaying(), stored.voice->IsPlaying()) << "block " << block;
      ASSERT_EQ(side->voice->position_seconds(), stored.voice->position_seconds())
          << "block " << block;
    }
  }
  // The whole run is 4,660 frames and a tenth of a second is 4,800, so this covers all of it and
  // rules out two mixers that agree only by being silent.
  EXPECT_GT(streamed.mixer.RmsOfLast(0.1), 0.0);
}

// The pitches take the voice through both tracks slower than, at and faster than their rate; at
// the highest one it skips 16 frames a step, so the stream is read with gaps.
INSTANTIATE_TEST_SUITE_P(
    Cases, StreamedVoice,
    testing::Values(StreamCase{"StereoLoopAtItsRate", 2, 1.0f, true},
                    StreamCase{"MonoToItsEnd", 1, 1.0f, false},
                    StreamCase{"StereoLoopSlow", 2, 0.61f, true},
                    StreamCase{"MonoLoopFast", 1, 1.37f, true},
                    StreamCase{"StereoFastToItsEnd", 2, 3.0f, false},
                    StreamCase{"StereoLoopAtTheHighestPitch", 2, AudioVoice::kMaxPitch, true}),
    [](const testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.label); });

TEST_F(AudioRender, AStreamedVoiceHoldsAReaderOnlyWhilePlaying) {
  const std::vector<float> samples = StoredExactly(400, 3);
  auto stream = std::make_shared<PieceStream>(samples, 1, 1);
  // Watches the stream without keeping it alive, so the end of the test can tell whether the clip
  // let it go.
  const std::weak_ptr<PieceStream> alive = stream;
  const std::shared_ptr<AudioClip> clip = Streamed(stream, 1, 400);
  // A clip that already has a stream refuses another, even the same one.
  EXPECT_THROW(clip->SetStream(stream), std::logic_error);
  EXPECT_TRUE(clip->samples().empty());
  // Decoding borrows the only reader and gives it back; otherwise the voice below would find none
  // and wait.
  EXPECT_EQ(clip->DecodeSamples(), samples);
  AudioVoice* first = Play(clip);
  Render(mixer_, 50);
  EXPECT_EQ(stream->in_use(), 1u);
  EXPECT_THROW(clip->DecodeSamples(), std::logic_error) << "its one reader is in use";

  // With the stream's one reader taken, a second voice waits at its start.
  AudioVoice* second = Play(clip);
  Render(mixer_, 50);
  EXPECT_TRUE(second->IsPlaying());
  EXPECT_EQ(second->position_seconds(), 0.0);
  first->Stop();
  // The reader comes back in Stop itself, without waiting for a block to be rendered.
  EXPECT_EQ(stream->in_use(), 0u);
  Render(mixer_, 50);
  // The waiting voice took the freed reader in this block and played all 50 frames of it, from the
  // clip's start.
  EXPECT_EQ(second->position_seconds(), 50 / kRate);

  // Changing the clip and destroying the voice hand the reader back too.
  second->SetClip(Constant(0.1f, 100));
  EXPECT_EQ(stream->in_use(), 0u);
  second->SetClip(clip);
  second->Play();
  Render(mixer_, 10);
  EXPECT_EQ(stream->in_use(), 1u);
  EXPECT_TRUE(mixer_.DestroyVoice(second));
  EXPECT_EQ(stream->in_use(), 0u);

  // Once nothing plays it, the clip can let its stream go.
  first->SetClip(nullptr);
  // The test's own share goes first, so that the clip holds the last one and DropSamples is what
  // ends the stream's life.
  stream.reset();
  clip->DropSamples();
  // Without its stream the clip counts as unfilled again.
  EXPECT_FALSE(clip->filled());
  EXPECT_TRUE(alive.expired());
}

}  // namespace
}  // namespace engine
