// The game installed with its music tracks as silent clips of their real names, channels and
// lengths, for behaviour tests: the tracks start, play on, loop and stop as the game's do, but no
// test program synthesizes every track first (under the sanitizers that was most of the suite's
// time). The music's own tests, and the test driver's program, render the real tracks.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/world.h"
#include "language_sound/music/game_audio.h"
#include "scenes/starbore_game.h"

namespace starbore::testing {

// Made once a program, as the game's own tracks are.
inline const std::vector<std::shared_ptr<const engine::AudioClip>>& SilentGameMusic() {
  static const auto clips = [] {
    std::vector<std::shared_ptr<const engine::AudioClip>> music;
    for (const music::OnDemandMusic::Track& track : music::GameMusicTracks()) {
      auto clip = engine::AudioClip::CreateUnfilled(track.name, track.channels, track.frames);
      clip->FillEncoded(std::vector<std::int16_t>(track.frames * track.channels));
      music.push_back(std::move(clip));
    }
    return music;
  }();
  return clips;
}

inline void InstallGameWithSilentMusic(engine::World& world) {
  InstallGame(world, music::GameAudioWithMusic(SilentGameMusic()));
}

}  // namespace starbore::testing
