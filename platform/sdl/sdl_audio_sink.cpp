#include "platform/sdl/sdl_audio_sink.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace platform::sdl {
namespace {

std::string FormatName(SDL_AudioFormat format) {
  std::string name = SDL_AUDIO_ISFLOAT(format) ? "f" : (SDL_AUDIO_ISSIGNED(format) ? "s" : "u");
  name += std::to_string(SDL_AUDIO_BITSIZE(format));
  return name;
}

}  // namespace

SdlAudioSink::SdlAudioSink(const engine::Log& log, Source source, const AudioDeviceFormat& format)
    : source_(std::move(source)) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log.Write(std::string("Audio: no audio, playing silently: ") + SDL_GetError());
    return;
  }
  audio_started_ = true;
  SDL_AudioSpec wanted{};
  wanted.freq = format.rate;
  wanted.format = format.float_samples ? AUDIO_F32SYS : AUDIO_S16SYS;
  wanted.channels = static_cast<Uint8>(format.channels);
  // About 10 ms a device period: the queue, not the period, sets the latency.
  wanted.samples = 512;
  SDL_AudioSpec got{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_ANY_CHANGE);
  if (device_ == 0) {
    log.Write(std::string("Audio: no audio device, playing silently: ") + SDL_GetError());
    return;
  }
  device_format_ = std::to_string(got.freq) + " Hz, " + std::to_string(got.channels) +
                   " channels, " + FormatName(got.format);
  device_frame_bytes_ = got.channels * (SDL_AUDIO_BITSIZE(got.format) / 8);
  device_bytes_per_second_ = static_cast<double>(got.freq) * device_frame_bytes_;
  if (got.freq != kSampleRate || got.channels != kChannels || got.format != AUDIO_F32SYS) {
    converter_ = SDL_NewAudioStream(AUDIO_F32SYS, kChannels, kSampleRate, got.format, got.channels,
                                    got.freq);
    if (!converter_) {
      log.Write(std::string("Audio: cannot convert to the device's ") + device_format_ +
                ", playing silently: " + SDL_GetError());
      SDL_CloseAudioDevice(device_);
      device_ = 0;
      return;
    }
  }
  std::size_t most_frames = static_cast<std::size_t>(std::ceil(kQueueSeconds * kSampleRate));
  mix_.assign(most_frames * kChannels, 0.0f);
  // Twice what a top-up converts to, for the resampler's own carry-over.
  converted_.assign(static_cast<std::size_t>(2 * kQueueSeconds * device_bytes_per_second_) + 64, 0);
  // Started with an empty queue, the device would open on an underrun.
  Pump();
  SDL_PauseAudioDevice(device_, 0);
}

SdlAudioSink::~SdlAudioSink() {
  // The device closes before its subsystem shuts down, and the quit is paired with a successful
  // init, since SDL counts them.
  if (device_)
    SDL_CloseAudioDevice(device_);
  if (converter_)
    SDL_FreeAudioStream(converter_);
  if (audio_started_)
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

double SdlAudioSink::queued_seconds() const {
  if (!device_)
    return 0;
  return static_cast<double>(SDL_GetQueuedAudioSize(device_)) / device_bytes_per_second_;
}

void SdlAudioSink::Pump() {
  if (!device_)
    return;
  // Converted samples the stream still holds count as queued, so they are not mixed twice over.
  const double held =
      converter_ ? SDL_AudioStreamAvailable(converter_) / device_bytes_per_second_ : 0;
  const double missing = kQueueSeconds - queued_seconds() - held;
  const std::size_t frames = missing > 0 ? std::min(static_cast<std::size_t>(missing * kSampleRate),
                                                    mix_.size() / kChannels)
                                         : 0;
  if (frames > 0) {
    source_(mix_.data(), frames);
    const int bytes = static_cast<int>(frames * kChannels * sizeof(float));
    if (!converter_) {
      SDL_QueueAudio(device_, mix_.data(), static_cast<Uint32>(bytes));
      return;
    }
    SDL_AudioStreamPut(converter_, mix_.data(), bytes);
  }
  if (!converter_)
    return;
  // The resampler releases what it held back from earlier tops-up as well, so the queue takes
  // only what fits under its cap and the rest waits in the stream for the next Pump.
  const int room = static_cast<int>((kQueueSeconds - queued_seconds()) * device_bytes_per_second_);
  int ready =
      std::min({SDL_AudioStreamAvailable(converter_), static_cast<int>(converted_.size()), room});
  ready -= ready % device_frame_bytes_;
  if (ready <= 0)
    return;
  const int got = SDL_AudioStreamGet(converter_, converted_.data(), ready);
  if (got > 0)
    SDL_QueueAudio(device_, converted_.data(), static_cast<Uint32>(got));
}

}  // namespace platform::sdl
