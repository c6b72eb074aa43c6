// Plays the engine's mixed audio through an SDL audio device. The mix is pulled on the main
// thread, once a frame, and queued ahead of the device by a few frames' worth, so the mixer never
// runs on SDL's audio thread and needs no locks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct _SDL_AudioStream;

namespace engine {
class Log;
}  // namespace engine

namespace platform::sdl {

// What to ask the device for. The mix's own format is the default; anything else (or whatever
// the device offers instead) is converted to.
struct AudioDeviceFormat {
  int rate = 48000;  // Hz
  int channels = 2;
  bool float_samples = true;  // else signed 16-bit
};

class SdlAudioSink {
 public:
  // The mix as the engine makes it: 48 kHz, stereo, float samples interleaved left-right.
  static constexpr int kSampleRate = 48000;
  static constexpr int kChannels = 2;
  // Each Pump tops the device queue up to this much; at 60 frames a second it drains to about
  // 63 ms before the next one, so only a frame stalled past 80 ms is heard as a gap.
  static constexpr double kQueueSeconds = 0.080;

  // Fills `frames` frames (2 * frames floats) of `interleaved` with the next stretch of the mix.
  using Source = std::function<void(float* interleaved, std::size_t frames)>;

  // Opens the default device and converts to whatever format it takes; queues the first
  // stretch before it starts. Without a device: one log line, and the sink stays silent.
  SdlAudioSink(const engine::Log& log, Source source, const AudioDeviceFormat& wanted = {});
  ~SdlAudioSink();
  SdlAudioSink(const SdlAudioSink&) = delete;
  SdlAudioSink& operator=(const SdlAudioSink&) = delete;

  // Main thread, once a frame. Not pumping (while the game is paused) lets the queue run dry,
  // which the device plays as silence.
  void Pump();

  bool is_open() const { return device_ != 0; }
  // What the device queue holds now, in seconds of sound.
  double queued_seconds() const;
  // The device's format as opened, for the log: "48000 Hz, 2 channels, f32".
  const std::string& device_format() const { return device_format_; }

 private:
  Source source_;
  std::uint32_t device_ = 0;
  bool audio_started_ = false;
  int device_frame_bytes_ = 1;
  double device_bytes_per_second_ = 0;
  _SDL_AudioStream* converter_ = nullptr;
  std::string device_format_;
  // Sized at open for the largest top-up, so pumping allocates nothing.
  std::vector<float> mix_;
  std::vector<std::uint8_t> converted_;
};

}  // namespace platform::sdl
