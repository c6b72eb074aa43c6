// Every clip of the game's audio, synthesized in the process: the music tracks and the effects,
// named as the scenes refer to them.
#pragma once

#include <memory>
#include <stop_token>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace starbore::music {

// Music: MenuMusic, RunMusic0..2, ComixMusic0..1. Effects: Click, Pickup (a diamond), Capsule,
// Checkpoint, Hit (an obstacle), WallHit (a closed door), Lose, Reward (a continue or a prize),
// Burst (a checkpoint gate bursting). Every clip made completely, afresh.
std::vector<std::shared_ptr<const engine::AudioClip>> MakeGameAudio();

// The same clips, made on the first call and shared by every world in the process from then on.
// The effects are complete at once; the music tracks have their full length at once and their
// samples once FinishGameMusic has made them, so a game can start before its music is done.
const std::vector<std::shared_ptr<const engine::AudioClip>>& GameAudio();

// Synthesizes the music of GameAudio() not made yet on up to `threads` threads, in the order a
// player first hears it (the menu track first), and returns when every track is filled. Calls
// may overlap: each track is made once, and a caller waits for a track another one is making.
// When `stop` is requested, returns after the tracks in hand, leaving the rest unfilled.
void FinishGameMusic(int threads, std::stop_token stop = {});

}  // namespace starbore::music
