// The game's sound effects, synthesized: mono 48 kHz clips that start and end on silence, the
// same samples on every call.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"

namespace starbore::music {

using Clip = std::shared_ptr<const engine::AudioClip>;

Clip MakeClickSound(std::string name);       // a soft tick for buttons (30 ms)
Clip MakeDiamondSound(std::string name);     // two sparkling bell notes (0.5 s)
Clip MakeCapsuleSound(std::string name);     // a rising whoop, tick-tock and a chime (0.9 s)
Clip MakeCheckpointSound(std::string name);  // a bright rising arpeggio (1 s)
Clip MakeHitSound(std::string name);         // a thud with a crunch on top (0.4 s)
Clip MakeWallHitSound(std::string name);     // a metallic clang over a thud (0.8 s)
Clip MakeLoseSound(std::string name);        // four falling, sagging brass tones (2.2 s)
Clip MakeRewardSound(std::string name);      // a fanfare arpeggio into a held chord (1.4 s)
Clip MakeBurstSound(std::string name);       // a falling whoosh with a boom and glitter (0.8 s)

}  // namespace starbore::music
