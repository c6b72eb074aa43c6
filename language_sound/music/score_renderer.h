// Plays a Score as a stereo 48 kHz stream that loops without a seam: every part's notes ring on
// past the end of the piece into its start, exactly as when the piece is played round again, and
// each part sounds from its place across the field. The notes are synthesized while a voice
// plays them, so a track holds its list of notes and its drum sounds, never its samples.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_stream.h"
#include "language_sound/music/score.h"

namespace starbore::music {

// Length of the piece in bars: the same for every part, or std::invalid_argument.
int ScoreBars(const Score& score);
double ScoreSeconds(const Score& score);
// Length of the rendered piece in frames at the engine's rate.
std::size_t ScoreFrames(const Score& score);

class ScoreStream final : public engine::AudioStream {
 public:
  // Voices that can play one stream at once.
  static constexpr std::size_t kReaders = 4;

  // Throws std::invalid_argument when parts disagree on the length, an arrangement names a
  // missing pattern, a drum part names no drum or a note outlasts the piece. A score without a
  // stored gain is measured here, by playing it through once.
  explicit ScoreStream(Score score, std::size_t readers = kReaders);
  ~ScoreStream() override;

  std::size_t frames() const;
  // The scale that brings the mix to the score's loudness or below its peak limit, as
  // MeasureScoreGain finds it.
  float gain() const;

  Reader* Acquire() override;
  void Release(Reader* reader) override;

 private:
  struct Piece;
  class ScoreReader;
  std::unique_ptr<const Piece> piece_;
  std::vector<std::unique_ptr<ScoreReader>> readers_;
};

// What scales the piece's mix to its loudness_rms, or lower so no sample passes its peak_limit:
// the piece is played through once. Throws as ScoreStream does.
float MeasureScoreGain(const Score& score);

// A streamed clip of the score, named after it.
std::shared_ptr<const engine::AudioClip> RenderScore(const Score& score);
// The whole piece as interleaved stereo float samples, ScoreFrames(score) frames of them (left,
// right), as a voice hears it from its start.
std::vector<float> RenderScoreSamples(const Score& score);

}  // namespace starbore::music
