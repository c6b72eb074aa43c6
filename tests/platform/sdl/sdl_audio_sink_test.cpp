#include "platform/sdl/sdl_audio_sink.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

// Runs the sink against SDL's file-writing driver (what would be played lands in a file) or its
// null drivers, choosing them through the environment as a player's machine would. SDL plays
// silence while a device opens, and whenever its queue runs dry, so checks look past silence.
struct SdlAudioSinkFixture : ::testing::Test {
  void SetUp() override {
    folder = std::filesystem::path(::testing::TempDir()) /
             ("audio_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    raw = folder / "out.raw";
    ::setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    log.AddListener([this](std::string_view line) { lines.emplace_back(line); });
  }
  void TearDown() override {
    ::unsetenv("SDL_AUDIODRIVER");
    std::filesystem::remove_all(folder);
  }

  // A ramp of sample numbers that is never zero, so the file can be checked against exactly
  // what was mixed.
  static float Ramp(std::size_t frame) { return static_cast<float>(frame % 1000 + 1) / 1000.0f; }
  platform::sdl::SdlAudioSink::Source Counter() {
    return [this](float* out, std::size_t frames) {
      calls.push_back(frames);
      for (std::size_t i = 0; i < frames; ++i, ++produced) {
        out[2 * i] = Ramp(produced);
        out[2 * i + 1] = -out[2 * i];
      }
    };
  }
  // Pumps once a "frame" for at least `seconds` of wall time and on until `done` holds, checking
  // the queue never overfills. The device thread runs on wall time, so on a loaded machine the
  // wait is for what it consumed, not for a fixed time (with a cap, so a dead device fails).
  void PumpUntil(platform::sdl::SdlAudioSink& sink, double seconds,
                 const std::function<bool()>& done) {
    auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] {
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    while ((elapsed() < seconds || !done()) && elapsed() < kPatienceSeconds) {
      sink.Pump();
      EXPECT_LE(sink.queued_seconds(), platform::sdl::SdlAudioSink::kQueueSeconds + 1e-3);
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
  }
  static constexpr double kPatienceSeconds = 20;
  // The device has taken this many frames past the stretch queued at opening.
  static bool Consumed(std::size_t produced_frames, std::size_t frames) {
    return produced_frames >=
           static_cast<std::size_t>(platform::sdl::SdlAudioSink::kQueueSeconds * 48000) + frames;
  }
  std::vector<char> ReadRaw() {
    std::ifstream in(raw, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::filesystem::path folder, raw;
  Log log;
  std::vector<std::string> lines;
  std::vector<std::size_t> calls;
  std::size_t produced = 0;
};

TEST_F(SdlAudioSinkFixture, WritesExactlyTheMixInItsOwnFormat) {
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  {
    platform::sdl::SdlAudioSink sink(log, Counter());
    ASSERT_TRUE(sink.is_open()) << (lines.empty() ? "" : lines[0]);
    EXPECT_EQ(sink.device_format(), "48000 Hz, 2 channels, f32");
    // Opening queues the first stretch so the device does not start on an underrun.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0],
              static_cast<std::size_t>(platform::sdl::SdlAudioSink::kQueueSeconds * 48000));
    PumpUntil(sink, 0.3, [&] { return Consumed(produced, 48000 / 5); });
  }
  std::vector<char> bytes = ReadRaw();
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  // Every mixed frame in order, none lost, doubled or altered, with only silence between.
  std::size_t played = 0;
  for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
    if (samples[i] == 0 && samples[i + 1] == 0)
      continue;
    ASSERT_EQ(samples[i], Ramp(played)) << "frame " << played;
    ASSERT_EQ(samples[i + 1], -Ramp(played)) << "frame " << played;
    ++played;
  }
  EXPECT_GT(played, 48000u / 10) << "at least a tenth of a second was played";
  EXPECT_LE(played, produced);
  EXPECT_TRUE(lines.empty());
}

TEST_F(SdlAudioSinkFixture, ConvertsToTheFormatTheDeviceTakes) {
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  const double tone_hz = 1000;
  double phase = 0;
  std::size_t made = 0;
  {
    platform::sdl::SdlAudioSink sink(
        log,
        [&](float* out, std::size_t frames) {
          made += frames;
          for (std::size_t i = 0; i < frames; ++i) {
            out[2 * i] = out[2 * i + 1] = static_cast<float>(0.5 * std::sin(phase));
            phase += 2 * M_PI * tone_hz / platform::sdl::SdlAudioSink::kSampleRate;
          }
        },
        platform::sdl::AudioDeviceFormat{22050, 1, false});
    ASSERT_TRUE(sink.is_open());
    EXPECT_EQ(sink.device_format(), "22050 Hz, 1 channels, s16");
    PumpUntil(sink, 0.3, [&] { return Consumed(made, 48000 / 5); });
  }
  std::vector<char> bytes = ReadRaw();
  std::vector<std::int16_t> all(bytes.size() / 2);
  std::memcpy(all.data(), bytes.data(), all.size() * 2);
  std::vector<std::int16_t> samples;
  for (std::int16_t s : all) {
    if (s != 0)
      samples.push_back(s);
  }
  ASSERT_GT(samples.size(), 22050u / 10);
  // The tone keeps its pitch and level through the rate, channel and sample-type change.
  double sum = 0;
  int crossings = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    sum += static_cast<double>(samples[i]) * samples[i];
    if (i > 0 && (samples[i - 1] < 0) != (samples[i] < 0))
      ++crossings;
  }
  double rms = std::sqrt(sum / samples.size()) / 32768.0;
  double seconds = static_cast<double>(samples.size()) / 22050;
  std::string seen = std::to_string(samples.size()) + " sounding of " + std::to_string(all.size()) +
                     " samples, " + std::to_string(crossings) + " zero crossings";
  EXPECT_NEAR(rms, 0.5 / std::sqrt(2.0), 0.03) << seen;
  EXPECT_NEAR(crossings / (2 * seconds), tone_hz, tone_hz * 0.03) << seen;
}

TEST_F(SdlAudioSinkFixture, NullDriverKeepsTheQueueTopped) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  platform::sdl::SdlAudioSink sink(log, Counter());
  ASSERT_TRUE(sink.is_open());
  PumpUntil(sink, 0.2, [&] { return calls.size() > 1; });
  EXPECT_GT(calls.size(), 1u);
  EXPECT_TRUE(lines.empty());
}

TEST_F(SdlAudioSinkFixture, NoDeviceIsOneLogLineAndSilence) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  platform::sdl::SdlAudioSink sink(log, Counter());
  EXPECT_FALSE(sink.is_open());
  for (int i = 0; i < 10; ++i)
    sink.Pump();
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(sink.queued_seconds(), 0);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("silently"), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace engine
