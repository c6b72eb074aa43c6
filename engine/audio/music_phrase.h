// A short melody over a bass line, rendered into a seamlessly looping placeholder music clip
// until recorded music replaces it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

// Linear attack-decay-sustain-release envelope of one note.
struct Adsr {
  double attack_seconds = 0.01;
  double decay_seconds = 0.15;
  float sustain_level = 0.5f;  // of the peak
  double release_seconds = 0.2;
};

struct MusicNote {
  static constexpr int kRest = -1;

  int midi_note = kRest;  // 69 is A4 (440 Hz); any negative value is a rest
  double beats = 1.0;
};

struct MusicPhrase {
  double tempo_bpm = 120.0;
  std::vector<MusicNote> melody;
  std::vector<MusicNote> bass;
  Adsr melody_envelope;
  Adsr bass_envelope;
  float melody_amplitude = 0.2f;
  float bass_amplitude = 0.25f;
};

// Four bars in A minor (Am F C G) at 120 bpm: 8 s.
MusicPhrase PlaceholderMusicPhrase();

// Length of one pass of the phrase: the longer of its two lines.
double PhraseSeconds(const MusicPhrase& phrase);

// Mono clip of the phrase played `repeats` times (at least once). Each note sounds for its beats
// and then releases; release tails that run past the end continue at the start, so the clip loops
// without a seam.
std::shared_ptr<const AudioClip> MakeMusicLoop(std::string name, const MusicPhrase& phrase,
                                               int repeats = 1);

}  // namespace engine
