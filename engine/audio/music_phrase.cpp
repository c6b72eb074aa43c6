/*
 * Synthesises a phrase of notes into a mono clip that loops. The phrase's length fixes the size of
 * one buffer, and both lines are added into it: AddLine turns beats into frame ranges and AddNote
 * draws each note with its envelope, wrapping round the buffer's end. Only the finished pass is
 * copied for the repeats, so every copy already holds the tails that wrapped to its start.
 */
#include "engine/audio/music_phrase.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine {

namespace {

constexpr double kRate = AudioClip::kSampleRateHz;

std::size_t FramesFor(double seconds) {
  // Zero, negative and NaN durations all give 0 frames; 0.01 s gives 480.
  return seconds > 0.0 ? static_cast<std::size_t>(std::llround(seconds * kRate)) : 0;
}

double LineBeats(const std::vector<MusicNote>& line) {
  double beats = 0.0;
  // Negative lengths count as zero, just as in AddLine, so the measured length matches what is
  // drawn.
  for (const MusicNote& note : line)
    beats += std::max(note.beats, 0.0);
  return beats;
}

// One cycle of sine with a guard point, read with linear interpolation by a 32-bit phase that
// wraps by itself. Far cheaper than std::sin a sample and accurate to about 3e-7.
class SineTable {
 public:
  static constexpr int kIndexBits = 11;

  SineTable() {
    for (std::size_t i = 0; i < values_.size(); ++i) {
      values_[i] =
          static_cast<float>(std::sin(2.0 * std::numbers::pi * static_cast<double>(i) / kSize));
    }
  }

  static std::uint32_t PhaseStep(double frequency_hz) {
    // A full cycle is 2^32, so unsigned overflow of the phase is the wrap. At 440 Hz the step is
    // 39370534.
    return static_cast<std::uint32_t>(std::llround(frequency_hz / kRate * 4294967296.0));
  }

  float At(std::uint32_t phase) const {
    constexpr int kFractionBits = 32 - kIndexBits;
    constexpr float kFractionScale = 1.0f / static_cast<float>(1u << kFractionBits);
    // The top 11 bits select the entry and the low 21 bits the place between it and the next one.
    // A quarter cycle, 0x40000000, gives index 512, the sine's peak. Index 2047 reads the guard
    // point as its neighbour.
    const std::uint32_t index = phase >> kFractionBits;
    const float t = static_cast<float>(phase & ((1u << kFractionBits) - 1)) * kFractionScale;
    return values_[index] + (values_[index + 1] - values_[index]) * t;
  }

 private:
  static constexpr std::size_t kSize = std::size_t{1} << kIndexBits;
  std::array<float, kSize + 1> values_;
};

struct Voicing {
  const Adsr& envelope;
  float amplitude;
  double overtone;  // multiple of the fundamental that colours the line
  float overtone_level;
};

// Adds one note into the circular `loop`, so a tail past the end lands at the start. The
// envelope is four straight segments: attack, decay, sustain while the note is held, release.
void AddNote(std::vector<float>& loop, const SineTable& sine, std::size_t start, std::size_t gate,
             int midi_note, const Voicing& voicing) {
  // Twelve semitones double the frequency: 69 gives 440 Hz, 57 gives 220 Hz and 45 gives 110 Hz.
  const double frequency_hz = 440.0 * std::exp2((midi_note - 69) / 12.0);
  const double overtone_hz = frequency_hz * voicing.overtone;
  // An overtone near Nyquist would alias into a wrong pitch.
  const float overtone_level = overtone_hz < 0.45 * kRate ? voicing.overtone_level : 0.0f;
  const std::uint32_t step = SineTable::PhaseStep(frequency_hz);
  const std::uint32_t overtone_step = SineTable::PhaseStep(overtone_hz);

  const std::size_t attack = FramesFor(voicing.envelope.attack_seconds);
  const std::size_t decay = FramesFor(voicing.envelope.decay_seconds);
  const std::size_t release = FramesFor(voicing.envelope.release_seconds);
  const double sustain = std::clamp(static_cast<double>(voicing.envelope.sustain_level), 0.0, 1.0);
  const auto held_level = [&](std::size_t frame) {
    // With an attack of zero frames this branch is never taken, so there is no division by zero;
    // the decay branch below is protected in the same way.
    if (frame < attack)
      return static_cast<double>(frame) / static_cast<double>(attack);
    if (frame < attack + decay) {
      return 1.0 -
             (1.0 - sustain) * static_cast<double>(frame - attack) / static_cast<double>(decay);
    }
    return sustain;
  };
  struct Segment {
    std::size_t end;  // frames from the note's start
    double end_level;
  };
  // A note shorter than its attack or decay is cut at the gate and releases from the level it had
  // reached. With a 480-frame attack and a gate of 240, the release starts from 0.5.
  const std::size_t attack_end = std::min(attack, gate);
  const std::size_t decay_end = std::min(attack + decay, gate);
  // For a half-beat melody note of the placeholder phrase, held for 12000 frames, the segments end
  // at 480 (level 1), 7680 (0.45), 12000 (0.45) and 24000 (0).
  const Segment segments[] = {
      {attack_end, held_level(attack_end)},
      {decay_end, held_level(decay_end)},
      {gate, held_level(gate)},
      {gate + release, 0.0},
  };

  std::size_t index = start % loop.size();
  // Both phases run on through all the segments, so the waveform has no break where the envelope
  // changes slope.
  std::uint32_t phase = 0;
  std::uint32_t overtone_phase = 0;
  std::size_t frame = 0;
  double level = 0.0;
  for (const Segment& segment : segments) {
    // An empty segment only sets the level, which avoids dividing by zero for the slope. This is
    // how a zero attack starts at full level.
    if (segment.end == frame) {
      level = segment.end_level;
      continue;
    }
    const auto slope =
        static_cast<float>((segment.end_level - level) / static_cast<double>(segment.end - frame));
    // Each segment restarts from its exact level, so rounding from the repeated additions does not
    // carry over into the next one.
    auto envelope = static_cast<float>(level);
    // Runs stop at the end of the loop buffer, so the inner loop needs no wrap test.
    for (std::size_t left = segment.end - frame; left > 0;) {
      const std::size_t run = std::min(left, loop.size() - index);
      float* out = loop.data() + index;
      for (std::size_t i = 0; i < run; ++i) {
        const float wave = sine.At(phase) + overtone_level * sine.At(overtone_phase);
        out[i] += voicing.amplitude * envelope * wave;
        envelope += slope;
        phase += step;
        overtone_phase += overtone_step;
      }
      left -= run;
      // A release longer than the whole loop goes round more than once and adds to itself.
      index = (index + run) % loop.size();
    }
    frame = segment.end;
    level = segment.end_level;
  }
}

void AddLine(std::vector<float>& loop, const SineTable& sine, const std::vector<MusicNote>& line,
             double frames_per_beat, const Voicing& voicing) {
  double beat = 0.0;
  for (const MusicNote& note : line) {
    const double beats = std::max(note.beats, 0.0);
    // Note edges come from the running beat count so rounding never drifts along the line.
    const auto start = static_cast<std::size_t>(std::llround(beat * frames_per_beat));
    // The same sum gives the next note its start, so neighbours meet without gap or overlap. At
    // 130 bpm a beat is about 22153.85 frames; the first four one-beat notes end at 22154, 44308,
    // 66462 and 88615.
    const auto end = static_cast<std::size_t>(std::llround((beat + beats) * frames_per_beat));
    // Moves on before the skip below, so that a rest still takes up its time.
    beat += beats;
    if (note.midi_note < 0 || end == start)
      continue;
    AddNote(loop, sine, start, end - start, note.midi_note, voicing);
  }
}

}  // namespace

MusicPhrase PlaceholderMusicPhrase() {
  MusicPhrase phrase;
  phrase.tempo_bpm = 120.0;
  // Each commented bar adds up to 4 beats, 16 in all, the same as the bass. If one line were
  // shorter, it would be silent for the rest of the loop.
  phrase.melody = {
      {76, 1.0}, {72, 0.5}, {69, 0.5}, {72, 1.0},
      {76, 1.0},                                                 // Am
      {77, 1.5}, {76, 0.5}, {72, 1.0}, {69, 1.0},                // F
      {67, 1.0}, {72, 1.0}, {76, 1.0}, {79, 1.0},                // C
      {74, 1.5}, {71, 0.5}, {67, 1.0}, {MusicNote::kRest, 1.0},  // G
  };
  // One root per bar, repeated on each of its four beats, in the chord order of the melody above.
  for (int root : {45, 41, 48, 43}) {
    for (int beat = 0; beat < 4; ++beat)
      phrase.bass.push_back({root, 1.0});
  }
  phrase.melody_envelope = Adsr{0.01, 0.15, 0.45f, 0.25};
  phrase.bass_envelope = Adsr{0.005, 0.2, 0.4f, 0.15};
  return phrase;
}

double PhraseSeconds(const MusicPhrase& phrase) {
  // Also catches NaN. A length of 0 leads MakeMusicLoop to an empty buffer and past its own
  // division by the tempo.
  if (!(phrase.tempo_bpm > 0.0))
    return 0.0;
  return std::max(LineBeats(phrase.melody), LineBeats(phrase.bass)) * 60.0 / phrase.tempo_bpm;
}

std::shared_ptr<const AudioClip> MakeMusicLoop(std::string name, const MusicPhrase& phrase,
                                               int repeats) {
  std::vector<float> loop(FramesFor(PhraseSeconds(phrase)));
  // AddNote takes remainders by the buffer's size, so it must not run on an empty one.
  if (!loop.empty()) {
    const double frames_per_beat = kRate * 60.0 / phrase.tempo_bpm;
    const SineTable sine;
    // The melody's overtone lies an octave above the note and the bass's at three times its
    // frequency. At full envelope one melody note peaks at no more than 0.2 * 1.3 = 0.26 and one
    // bass note at 0.25 * 1.25 = 0.3125.
    AddLine(loop, sine, phrase.melody, frames_per_beat,
            Voicing{phrase.melody_envelope, phrase.melody_amplitude, 2.0, 0.3f});
    AddLine(loop, sine, phrase.bass, frames_per_beat,
            Voicing{phrase.bass_envelope, phrase.bass_amplitude, 3.0, 0.25f});
  }
  const std::size_t phrase_frames = loop.size();
  loop.resize(phrase_frames * static_cast<std::size_t>(std::max(repeats, 1)));
  // The source is always the first pass and the target starts at or beyond its end, so the ranges
  // never overlap. With an empty phrase the loop does not run at all, although its stride is 0.
  for (std::size_t at = phrase_frames; at < loop.size(); at += phrase_frames) {
    std::copy_n(loop.begin(), phrase_frames, loop.begin() + static_cast<std::ptrdiff_t>(at));
  }
  return AudioClip::Create(std::move(name), 1, std::move(loop));
}

}  // namespace engine
