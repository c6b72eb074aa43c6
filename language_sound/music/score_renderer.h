// Renders a Score into a mono 48 kHz clip that loops without a seam: every part's notes ring on
// past the end of the piece into its start, exactly as when the piece is played round again.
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
// The same piece as float samples, ScoreFrames(score) of them, to fill a clip made earlier.
std::vector<float> RenderScoreSamples(const Score& score);

}  // namespace starbore::music
