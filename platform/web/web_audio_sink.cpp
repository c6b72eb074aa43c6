/*
 * Keeps a short queue of mixed sound ahead of the browser's audio node. The constructor gives the
 * mix buffer and the JavaScript ring the same capacity and adds gesture listeners; a gesture then
 * builds the context and its node. Once the context runs, Pump asks the source for the frames the
 * ring lacks and appends them, while the node's callback takes frames from the front. Both sides
 * share one object in Module, whose read and queued counts give the place of the next read and
 * write.
 */
#include "platform/web/web_audio_sink.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

namespace platform::web {
namespace {

// The queue is a ring of interleaved stereo samples on the JavaScript side. A context that runs
// at another rate than the mix's reads it with linear interpolation.
// clang-format off
EM_JS(void, starbore_audio_open, (int rate, int capacity_frames), {
  const audio = {ctx: null, ring: new Float32Array(capacity_frames * 2), read: 0, queued: 0,
                 position: 0, suspended: false};
  Module["starboreAudio"] = audio;
  const start = () => {
    if (!audio.ctx) {
      const Context = window.AudioContext || window.webkitAudioContext;
      // With no Web Audio the context stays null, so running() stays false and Pump never calls
      // the source.
      if (!Context)
        return;
      try {
        audio.ctx = new Context({sampleRate: rate, latencyHint: "interactive"});
      } catch (e) {
        // A browser that refuses the asked rate gets a context at its own; step below makes up the
        // difference.
        audio.ctx = new Context();
      }
      const node = audio.ctx.createScriptProcessor(2048, 0, 2);
      // Ring frames used up per output frame: 48000 / 44100 is about 1.088, and 1 when the rates
      // agree.
      const step = rate / audio.ctx.sampleRate;
      node.onaudioprocess = (event) => {
        const left = event.outputBuffer.getChannelData(0);
        const right = event.outputBuffer.getChannelData(1);
        const ring = audio.ring;
        const frames = ring.length / 2;
        for (let i = 0; i < left.length; ++i) {
          // Interpolation needs the frame at read and the one after it, so a lone last frame waits
          // for the next push instead of blending with stale samples.
          if (audio.queued < 2) {
            left[i] = right[i] = 0;
            continue;
          }
          const a = audio.read * 2, b = ((audio.read + 1) % frames) * 2;
          const t = audio.position;
          left[i] = ring[a] + (ring[b] - ring[a]) * t;
          right[i] = ring[a + 1] + (ring[b + 1] - ring[a + 1]) * t;
          audio.position += step;
          // One step can pass two frames: 0.95 + 1.088 = 2.038 drops two from the queue and keeps
          // 0.038 as the position between the next pair.
          while (audio.position >= 1) {
            audio.position -= 1;
            audio.read = (audio.read + 1) % frames;
            audio.queued -= 1;
          }
        }
      };
      node.connect(audio.ctx.destination);
      audio.node = node;
    }
    if (!audio.suspended && audio.ctx.state !== "running")
      audio.ctx.resume().catch(() => {});
  };
  audio.start = start;
  for (const type of ["pointerdown", "touchend", "keydown"])
    document.addEventListener(type, start, true);
});
// clang-format on

// clang-format off
EM_JS(void, starbore_audio_close, (), {
  const audio = Module["starboreAudio"];
  if (!audio)
    return;
  for (const type of ["pointerdown", "touchend", "keydown"])
    document.removeEventListener(type, audio.start, true);
  if (audio.ctx)
    audio.ctx.close();
  Module["starboreAudio"] = null;
});
// clang-format on

// clang-format off
EM_JS(int, starbore_audio_running, (), {
  const audio = Module["starboreAudio"];
  return audio && audio.ctx && audio.ctx.state === "running" ? 1 : 0;
});
// clang-format on

// clang-format off
EM_JS(int, starbore_audio_queued_frames, (), {
  const audio = Module["starboreAudio"];
  return audio ? audio.queued : 0;
});
// clang-format on

// clang-format off
EM_JS(void, starbore_audio_push, (const float* samples, int frames), {
  const audio = Module["starboreAudio"];
  const ring = audio.ring;
  const capacity = ring.length / 2;
  const from = HEAPF32.subarray(samples >> 2, (samples >> 2) + frames * 2);
  let write = (audio.read + audio.queued) % capacity;
  const first = Math.min(frames, capacity - write);
  ring.set(from.subarray(0, first * 2), write * 2);
  ring.set(from.subarray(first * 2), 0);
  audio.queued += frames;
});
// clang-format on

// clang-format off
EM_JS(void, starbore_audio_suspend, (int suspended), {
  const audio = Module["starboreAudio"];
  audio.suspended = !!suspended;
  if (!audio.ctx)
    return;
  if (suspended)
    audio.ctx.suspend().catch(() => {});
  else
    audio.ctx.resume().catch(() => {});
});
// clang-format on

}  // namespace

WebAudioSink::WebAudioSink(Source source) : source_(std::move(source)) {
  // 0.120 s at 48000 Hz is 5760 frames, or 11520 floats in stereo.
  const auto most_frames = static_cast<std::size_t>(std::ceil(kQueueSeconds * kSampleRate));
  mix_.assign(most_frames * kChannels, 0.0f);
  starbore_audio_open(kSampleRate, static_cast<int>(most_frames));
}

WebAudioSink::~WebAudioSink() {
  starbore_audio_close();
}

bool WebAudioSink::running() const {
  return starbore_audio_running() != 0;
}

double WebAudioSink::queued_seconds() const {
  return static_cast<double>(starbore_audio_queued_frames()) / kSampleRate;
}

void WebAudioSink::Pump() {
  if (!running())
    return;
  const std::size_t capacity = mix_.size() / kChannels;
  const auto queued = static_cast<std::size_t>(starbore_audio_queued_frames());
  // Also keeps the unsigned subtraction below from wrapping.
  if (queued >= capacity)
    return;
  const std::size_t frames = capacity - queued;
  source_(mix_.data(), frames);
  // The push copies in up to two pieces, split where the ring wraps: 2048 frames written at frame
  // 5000 of 5760 put 760 at the end and 1288 at the start. It has no check for room; asking for
  // only capacity - queued frames is what keeps unread sound from being overwritten.
  starbore_audio_push(mix_.data(), static_cast<int>(frames));
}

void WebAudioSink::SetSuspended(bool suspended) {
  starbore_audio_suspend(suspended ? 1 : 0);
}

}  // namespace platform::web
