// The game's music: one score per track, each a complete piece of a minute or more that loops.
#pragma once

#include "language_sound/music/score.h"

namespace starbore::music {

// "Drifting Station": D major, 96 bpm, calm pads, electric piano and a soft FM lead.
Score MenuScore();
// Run tracks: 0 "Neon Bore" (A minor, 128 bpm, driving synthwave), 1 "Gravity Well" (E Dorian,
// 144 bpm, breakbeat), 2 "Deep Orbit" (C minor, 120 bpm, dark half-time).
Score RunScore(int index);
// Comic tracks: 0 "Cartoon Caper" (F major, 125 bpm, oom-pah shuffle on tuba and marimba),
// 1 "Sneaky Saucer" (D minor, 100 bpm, tiptoeing clarinet over a plucked bass).
Score ComicScore(int index);

inline constexpr int kRunScores = 3;
inline constexpr int kComicScores = 2;

}  // namespace starbore::music
