// Every clip of the game's audio, synthesized at start-up: the music tracks and the effects,
// named as the scenes refer to them.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace starbore::music {

// Music: MenuMusic, RunMusic0..2, ComixMusic0..1. Effects: Click, Pickup (a diamond), Capsule,
// Checkpoint, Hit (an obstacle), WallHit (a closed door), Lose, Reward (a continue or a prize),
// Burst (a checkpoint gate bursting).
std::vector<std::shared_ptr<const engine::AudioClip>> MakeGameAudio();

// MakeGameAudio's clips, made on the first call and shared from then on: clips are immutable,
// so every world in the process can play the same ones.
const std::vector<std::shared_ptr<const engine::AudioClip>>& GameAudio();

}  // namespace starbore::music
