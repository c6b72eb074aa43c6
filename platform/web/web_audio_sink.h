// Plays the engine's mixed audio through Web Audio. The mix is pulled on the page's one thread,
// once a frame, into a queue that a ScriptProcessor node drains (this Emscripten has no
// AudioWorklet). Browsers start sound only after a gesture, so the context is made or resumed on
// the first press, tap or key; until then nothing is mixed.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace platform::web {

class WebAudioSink {
 public:
  // The mix as the engine makes it: 48 kHz, stereo, float samples interleaved left-right.
  static constexpr int kSampleRate = 48000;
  static constexpr int kChannels = 2;
  // Each Pump tops the queue up to this much. The node takes 2048 frames (43 ms) at a time on
  // the page's thread, between frames, so the queue must outlast one take plus a slow frame.
  static constexpr double kQueueSeconds = 0.120;

  using Source = std::function<void(float* interleaved, std::size_t frames)>;

  explicit WebAudioSink(Source source);
  ~WebAudioSink();
  WebAudioSink(const WebAudioSink&) = delete;
  WebAudioSink& operator=(const WebAudioSink&) = delete;

  // Once a frame. Not pumping lets the queue run dry, which the node plays as silence.
  void Pump();
  // A hidden page lets the context sleep; the queue is kept for when it is back.
  void SetSuspended(bool suspended);

  // Sound is playing: a gesture has started the context.
  bool running() const;
  double queued_seconds() const;

 private:
  Source source_;
  std::vector<float> mix_;  // sized for the largest top-up, so pumping allocates nothing
};

}  // namespace platform::web
