// Development tool: synthesizes the game's audio and writes each clip as a 16-bit PCM WAV
// into the folder given (default: the current one), with a line of figures per clip, to listen
// to the music and effects outside the game.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "language_sound/music/game_audio.h"

namespace {

// Shifts pick the bytes out lowest first, the order RIFF needs, whatever the host's own byte
// order: 36 goes out as 24 00 00 00 in hex.
void Put32(std::ofstream& out, std::uint32_t value) {
  const char bytes[] = {static_cast<char>(value), static_cast<char>(value >> 8),
                        static_cast<char>(value >> 16), static_cast<char>(value >> 24)};
  out.write(bytes, 4);
}

void Put16(std::ofstream& out, std::uint16_t value) {
  const char bytes[] = {static_cast<char>(value), static_cast<char>(value >> 8)};
  out.write(bytes, 2);
}

// `samples` are the clip's, decoded: a streamed track's are made as it plays, not stored.
bool WriteWav(const std::string& path, const engine::AudioClip& clip,
              const std::vector<float>& samples) {
  std::vector<std::int16_t> stored(samples.size());
  std::transform(samples.begin(), samples.end(), stored.begin(), engine::AudioClip::EncodeSample);
  std::ofstream out(path, std::ios::binary);
  const auto channels = static_cast<std::uint16_t>(clip.channels());
  const auto data_bytes = static_cast<std::uint32_t>(stored.size() * sizeof(std::int16_t));
  out.write("RIFF", 4);
  Put32(out, 36 + data_bytes);
  out.write("WAVEfmt ", 8);
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, channels);
  Put32(out, engine::AudioClip::kSampleRateHz);
  Put32(out, engine::AudioClip::kSampleRateHz * channels * 2);
  Put16(out, static_cast<std::uint16_t>(channels * 2));
  Put16(out, 16);
  out.write("data", 4);
  Put32(out, data_bytes);
  out.write(reinterpret_cast<const char*>(stored.data()), static_cast<std::streamsize>(data_bytes));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : ".";
  const auto start = std::chrono::steady_clock::now();
  const auto clips = starbore::music::MakeGameAudio();
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  std::printf("generated %zu clips in %.1f ms\n", clips.size(), took.count());
  std::printf("%-12s %8s %8s %8s %10s\n", "clip", "seconds", "peak", "rms", "seam step");
  for (const auto& clip : clips) {
    const std::vector<float> samples = clip->DecodeSamples();
    double energy = 0.0;
    float peak = 0.0f;
    for (float s : samples) {
      energy += static_cast<double>(s) * s;
      peak = std::max(peak, std::fabs(s));
    }
    const double rms = samples.empty() ? 0.0 : std::sqrt(energy / samples.size());
    const float seam = samples.empty() ? 0.0f : std::fabs(samples.back() - samples.front());
    std::printf("%-12s %8.2f %8.3f %8.4f %10.5f\n", clip->name().c_str(), clip->seconds(), peak,
                rms, seam);
    const std::string path = folder + "/" + clip->name() + ".wav";
    if (!WriteWav(path, *clip, samples)) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
