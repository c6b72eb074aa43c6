// Every clip of the game's audio, synthesized in the process: the music tracks (streams, made as
// they play) and the effects (clips), named as the scenes refer to them.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "language_sound/music/on_demand_music.h"

namespace starbore::music {

// Music: MenuMusic, RunMusic0..2, ComixMusic0..1. Effects: Click, Pickup (a diamond), Capsule,
// Checkpoint, Hit (an obstacle), WallHit (a closed door), Lose, Reward (a continue or a prize),
// Burst (a checkpoint gate bursting). Every clip made afresh.
std::vector<std::shared_ptr<const engine::AudioClip>> MakeGameAudio();

// MakeGameAudio's clips, made on the first call and shared by every world in the process from
// then on, so the worlds of one process sound the same and pay for the music once.
const std::vector<std::shared_ptr<const engine::AudioClip>>& GameAudio();

// The music tracks of MakeGameAudio as an OnDemandMusic makes them, in the order a player first
// hears them (the menu track first).
std::vector<OnDemandMusic::Track> GameMusicTracks();

// MakeGameAudio's clips with `music` (an OnDemandMusic's clips of GameMusicTracks) in place of
// the tracks, and the effects made afresh.
std::vector<std::shared_ptr<const engine::AudioClip>> GameAudioWithMusic(
    std::span<const std::shared_ptr<const engine::AudioClip>> music);

}  // namespace starbore::music
