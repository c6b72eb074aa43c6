// Renders a Score into a stereo 48 kHz clip that loops without a seam: every part's notes ring on
// past the end of the piece into its start, exactly as when the piece is played round again, and
// each part sounds from its place across the field.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "language_sound/music/score.h"

namespace starbore::music {

// Length of the piece in bars: the same for every part, or std::invalid_argument.
int ScoreBars(const Score& score);
double ScoreSeconds(const Score& score);
// Length of the rendered piece in frames at the engine's rate.
std::size_t ScoreFrames(const Score& score);

// Each distinct note of a part is synthesized once and then copied to every place that plays
// it, so the cost follows the distinct music, not the length of the piece. Throws
// std::invalid_argument when parts disagree on the length or an arrangement names a missing
// pattern.
std::shared_ptr<const engine::AudioClip> RenderScore(const Score& score);
// The same piece as interleaved stereo float samples, ScoreFrames(score) frames of them (left,
// right), to fill a clip made earlier.
std::vector<float> RenderScoreSamples(const Score& score);

// RenderScoreSamples a step at a time, so a program with one thread (the browser's) can spread a
// track over frames: each step synthesizes one distinct note, premixes one pattern or mixes one
// stretch of the piece. The samples come out the same as RenderScoreSamples'.
class ScoreRendering {
 public:
  // Throws std::invalid_argument as RenderScore does, here or in a Step.
  explicit ScoreRendering(Score score);
  ~ScoreRendering();
  ScoreRendering(const ScoreRendering&) = delete;
  ScoreRendering& operator=(const ScoreRendering&) = delete;

  // Does the next step; true once the samples are complete.
  bool Step();
  // The samples, once Step has returned true.
  std::vector<float> TakeSamples();

  // A rendering made for blocks holds no whole mix: its steps synthesize the notes, premix the
  // patterns and measure the loudness by mixing the piece once a block at a time; once Step has
  // returned true, MixBlock gives any stretch of the piece, scaled, equal sample for sample to
  // the same stretch of TakeSamples' whole mix.
  struct ForBlocks {};
  ScoreRendering(Score score, ForBlocks);
  // Writes `frames` frames (interleaved stereo) from frame `from` of the piece into `out`,
  // wrapping at the loop point.
  void MixBlock(std::size_t from, std::size_t frames, float* out) const;
  std::size_t frames() const;

 private:
  struct Work;
  std::unique_ptr<Work> work_;
};

}  // namespace starbore::music
