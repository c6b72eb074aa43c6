/*
 * Builds short mono clips by adding synthesized tones into a fixed-length buffer and then
 * levelling the result. Each Make function sets up local instruments, some of them altered copies
 * of presets, and places them on an Effect by time, gate and pitch. Note and Glide return the
 * Effect so that calls can be chained. Finish has to come last, because it fades and scales the
 * whole buffer and then moves it into the clip. The closing offset from kEffectDbfs sets how loud
 * an effect is beside the others.
 */
#include "language_sound/music/sound_effects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "language_sound/music/instrument.h"
#include "language_sound/music/instrument_presets.h"

namespace starbore::music {
namespace {

constexpr double kRate = engine::AudioClip::kSampleRateHz;
// Ceiling for a clip's largest sample after scaling; it overrides the wanted loudness.
constexpr double kPeakLimit = 0.9;

// Effects sit just under the music: its loudest moments are about -13 dBFS over 50 ms and its
// average about -18 dBFS, so an effect at -16 is heard clearly without jumping out over it.
constexpr float kEffectDbfs = -16.0f;

std::size_t Frames(double seconds) {
  return static_cast<std::size_t>(std::llround(seconds * kRate));
}

// An effect under construction: tones laid onto a fixed-length buffer.
class Effect {
 public:
  explicit Effect(double seconds) : samples_(Frames(seconds)) {}

  // A Glide with zero end frequency and glide time, which stands for a held pitch. The note number
  // may be fractional.
  Effect& Note(const Instrument& instrument, double at_seconds, double gate_seconds,
               double midi_note, float velocity = 0.8f) {
    return Glide(instrument, at_seconds, gate_seconds, MidiHz(midi_note), 0.0, 0.0, velocity);
  }
  Effect& Glide(const Instrument& instrument, double at_seconds, double gate_seconds,
                double from_hz, double to_hz, double glide_seconds, float velocity = 0.8f) {
    Tone tone;
    tone.start_frame = Frames(at_seconds);
    tone.gate_frames = Frames(gate_seconds);
    tone.frequency_hz = from_hz;
    tone.end_frequency_hz = to_hz;
    tone.glide_seconds = glide_seconds;
    tone.velocity = velocity;
    // Gives each tone of an effect its own seed: 1, 2, 3 and so on. A new Effect counts from 1
    // again, so results repeat, but reordering the calls gives tones other seeds.
    tone.seed = ++seed_;
    AddTone(samples_, instrument, tone);
    return *this;
  }
  // For layers that aren't made of tones, such as the crunch in MakeHitSound. Use it before
  // Finish, which empties the buffer.
  std::vector<float>& samples() { return samples_; }

  // Fades the last 10 ms to silence and scales the clip so that its loudest 50 ms have the
  // loudness `loudest_dbfs` (RMS, decibels of full scale), its peaks kept below clipping.
  Clip Finish(std::string name, float loudest_dbfs) {
    // The fade runs backwards from the end: the last sample is multiplied by 0, the one before by
    // 1/480, up to 479/480. It comes before the measuring, so the loudness is that of the faded
    // clip.
    const std::size_t fade = std::min(samples_.size(), Frames(0.01));
    for (std::size_t i = 0; i < fade; ++i)
      samples_[samples_.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    // The window is 2400 samples, or the whole clip if that is shorter, as with the 1440 samples
    // of the click.
    const std::size_t window = std::min(samples_.size(), Frames(0.05));
    double loudest = 0.0, energy = 0.0;
    float peak = 0.0f;
    for (std::size_t i = 0; i < samples_.size(); ++i) {
      // A running sum of squares: each step adds the newest sample and drops the one that leaves
      // the window, so the clip is measured in a single pass.
      energy += double{samples_[i]} * samples_[i];
      if (i >= window)
        energy -= double{samples_[i - window]} * samples_[i - window];
      // Sums count only once a full window has gone in.
      if (i + 1 >= window)
        loudest = std::max(loudest, energy / static_cast<double>(window));
      peak = std::max(peak, std::fabs(samples_[i]));
    }
    // Silent or empty clips are left unscaled, which avoids dividing by zero.
    if (loudest > 0.0 && peak > 0.0f) {
      // `loudest` is a mean square, hence the root. At -16 dBFS the target is 0.158, so a loudest
      // RMS of 0.1 asks for a gain of 1.58; with a peak of 0.7 the limit allows only 0.9 / 0.7 =
      // 1.29, and that is used.
      const double wanted = std::pow(10.0, loudest_dbfs / 20.0) / std::sqrt(loudest);
      const float gain = static_cast<float>(std::min(wanted, kPeakLimit / double{peak}));
      for (float& s : samples_)
        s *= gain;
    }
    return engine::AudioClip::Create(std::move(name), 1, std::move(samples_));
  }

 private:
  std::vector<float> samples_;
  unsigned seed_ = 0;
};

// Filtered noise at a fixed level; callers shape it by the cutoff, its sweep and the envelope. A
// sweep of 0 Hz leaves the cutoff where it is.
Instrument NoiseBand(float cutoff_hz, float sweep_hz, double sweep_decay, Envelope envelope) {
  Instrument i;
  i.wave = Wave::kNoise;
  i.cutoff_hz = cutoff_hz;
  i.cutoff_sweep_hz = sweep_hz;
  i.sweep_decay = sweep_decay;
  i.envelope = envelope;
  i.level = 0.5f;
  return i;
}

// The low body of the impact sounds. Its callers play it through Glide with a falling pitch, such
// as 130 to 42 Hz.
Instrument Thump() {
  Instrument i;
  i.wave = Wave::kSine;
  i.envelope = {0.001, 0.09, 0.0f, 0.05};
  i.level = 0.9f;
  return i;
}

}  // namespace

Clip MakeClickSound(std::string name) {
  Instrument tick;
  tick.wave = Wave::kSine;
  tick.envelope = {0.0005, 0.006, 0.0f, 0.01};
  tick.level = 0.6f;
  Effect effect(0.03);
  effect
      .Note(tick, 0.0, 0.012, 95.0)  // B6
      .Note(NoiseBand(6000.0f, 0.0f, 0.1, {0.0005, 0.002, 0.0f, 0.004}), 0.0, 0.003, 60.0, 0.5f);
  // A button tick only needs to be there.
  return effect.Finish(std::move(name), kEffectDbfs - 6.0f);
}

Clip MakeDiamondSound(std::string name) {
  Instrument bell = presets::Bell();
  bell.fm_ratio = 2.0f;
  bell.fm_index = 1.5f;
  bell.envelope = {0.001, 0.25, 0.0f, 0.15};
  Instrument shimmer;
  shimmer.wave = Wave::kSine;
  shimmer.envelope = {0.002, 0.08, 0.0f, 0.05};
  shimmer.level = 0.15f;
  Effect effect(0.5);
  // The second bell enters at 0.07 s, 10 ms before the first one's gate closes, so the two join.
  // The shimmers lie an octave above the second bell and two octaves above the first.
  effect
      .Note(bell, 0.0, 0.08, 88.0)        // E6
      .Note(bell, 0.07, 0.2, 95.0)        // B6
      .Note(shimmer, 0.07, 0.05, 107.0)   // B7
      .Note(shimmer, 0.12, 0.05, 112.0);  // E8
  return effect.Finish(std::move(name), kEffectDbfs);
}

Clip MakeCapsuleSound(std::string name) {
  Instrument whoop;
  whoop.wave = Wave::kTriangle;
  whoop.envelope = {0.01, 0.2, 0.5f, 0.05};
  whoop.level = 0.4f;
  Instrument block;
  block.wave = Wave::kFm;
  block.fm_ratio = 2.7f;
  block.fm_index = 1.0f;
  block.fm_decay = 0.01;
  block.envelope = {0.0005, 0.03, 0.0f, 0.02};
  block.level = 0.6f;
  Instrument chime = presets::Bell();
  chime.fm_ratio = 1.0f;
  chime.fm_index = 1.2f;
  chime.envelope = {0.002, 0.3, 0.0f, 0.25};
  Effect effect(0.9);
  // The whoop's gate and glide both last 0.14 s, so it arrives at its top pitch as the gate
  // closes. The tick follows 30 ms later, and the chime's gates close at 0.72 s, which leaves 0.18
  // s to ring out.
  effect.Glide(whoop, 0.0, 0.14, 380.0, 1250.0, 0.14)
      .Note(block, 0.17, 0.02, 84.0)  // tick, C6
      .Note(block, 0.29, 0.02, 79.0)  // tock, G5
      .Note(chime, 0.42, 0.3, 84.0)   // C6 and E6 ring together
      .Note(chime, 0.42, 0.3, 88.0, 0.6f);
  return effect.Finish(std::move(name), kEffectDbfs);
}

Clip MakeCheckpointSound(std::string name) {
  Instrument pluck = presets::Pluck();
  pluck.envelope = {0.002, 0.18, 0.0f, 0.12};
  pluck.cutoff_hz = 1800.0f;
  Instrument bell = presets::Bell();
  bell.fm_ratio = 2.0f;
  bell.fm_index = 1.2f;
  bell.envelope = {0.002, 0.45, 0.0f, 0.3};
  Effect effect(1.0);
  const double notes[] = {72.0, 76.0, 79.0, 84.0, 88.0};  // C5 E5 G5 C6 E6
  for (int i = 0; i < 5; ++i) {
    const double at = 0.05 * i;
    // Notes start 50 ms apart with gates of 60 ms, so each overlaps the next by 10 ms. The bell
    // doubles the pluck an octave higher: 72 is paired with 84.
    effect.Note(pluck, at, 0.06, notes[i]).Note(bell, at, 0.06, notes[i] + 12.0, 0.6f);
  }
  // Falls on the next step of the same 50 ms grid, right after the fifth note at 0.2 s.
  effect.Note(bell, 0.25, 0.35, 91.0, 0.9f).Note(bell, 0.25, 0.35, 96.0, 0.5f);  // G6 + C7
  return effect.Finish(std::move(name), kEffectDbfs + 1.0f);
}

Clip MakeHitSound(std::string name) {
  Effect effect(0.4);
  effect.Glide(Thump(), 0.0, 0.12, 130.0, 42.0, 0.12);
  // The crunch: decaying noise held in steps of a few samples, which grinds like breaking
  // plastic where smooth noise would hiss.
  std::vector<float> crunch(Frames(0.16));
  // A fixed start value makes the noise the same on each call. It must not be 0, since the shifts
  // and XORs below would then give 0 forever.
  std::uint32_t state = 99;
  float held = 0.0f;
  for (std::size_t i = 0; i < crunch.size(); ++i) {
    // A new value comes every 7 samples, about 6857 times a second. Dividing the signed 32-bit
    // state by 2^31 brings it into -1 to 1.
    if (i % 7 == 0) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      held = static_cast<float>(static_cast<std::int32_t>(state)) * (1.0f / 2147483648.0f);
    }
    const float t = static_cast<float>(i) / static_cast<float>(crunch.size());
    // Rises over 48 samples, 1 ms, to avoid a click at the start. The squared fall then leaves a
    // quarter of the level halfway through.
    const float attack = std::min(1.0f, static_cast<float>(i) / 48.0f);
    crunch[i] = 0.45f * attack * (1.0f - t) * (1.0f - t) * held;
  }
  std::vector<float>& out = effect.samples();
  // Starts the crunch 192 samples after the thud. Its 7680 samples end at 7872, well inside the
  // 19200 of the effect; the loop has no bounds check, so longer values must still fit.
  const std::size_t crunch_at = Frames(0.004);
  for (std::size_t i = 0; i < crunch.size(); ++i)
    out[crunch_at + i] += crunch[i];
  return effect.Finish(std::move(name), kEffectDbfs + 2.0f);
}

Clip MakeWallHitSound(std::string name) {
  Instrument clang;
  clang.wave = Wave::kFm;
  clang.fm_ratio = 1.41f;  // inharmonic: metal, not a note
  clang.fm_index = 4.0f;
  clang.fm_sustain = 0.15f;
  clang.fm_decay = 0.12;
  clang.envelope = {0.001, 0.3, 0.0f, 0.3};
  clang.level = 0.4f;
  // Copied after the clang is fully set, so it shares the envelope and the FM sustain and decay,
  // at half the level.
  Instrument ring = clang;
  ring.fm_ratio = 2.76f;
  ring.fm_index = 1.5f;
  ring.level = 0.2f;
  Effect effect(0.8);
  effect.Glide(Thump(), 0.0, 0.1, 110.0, 50.0, 0.1)
      .Note(clang, 0.0, 0.05, 57.0)  // A3
      .Note(ring, 0.0, 0.05, 76.3)   // a partial between the notes
      .Note(NoiseBand(3000.0f, 5000.0f, 0.02, {0.0005, 0.03, 0.0f, 0.03}), 0.0, 0.02, 60.0);
  return effect.Finish(std::move(name), kEffectDbfs + 2.0f);
}

Clip MakeLoseSound(std::string name) {
  Instrument brass;
  brass.wave = Wave::kSaw;
  brass.envelope = {0.03, 0.2, 0.75f, 0.12};
  brass.level = 0.4f;
  brass.cutoff_hz = 350.0f;  // a muted trombone: four times the pitch
  brass.key_tracking = true;
  brass.cutoff_sweep_hz = 600.0f;
  brass.sweep_decay = 0.15;
  // Takes over the finished brass settings; only the vibrato is added. Changes to `brass` after
  // this point wouldn't reach it.
  Instrument sag = brass;
  sag.vibrato_hz = 6.0f;
  sag.vibrato_cents = 35.0f;
  sag.vibrato_delay = 0.2;
  Effect effect(2.2);
  // Three semitone steps down, 0.32 s apart with gates of 0.26 s, which leaves a gap of 60 ms
  // between the tones.
  effect
      .Note(brass, 0.0, 0.26, 67.0)    // G4
      .Note(brass, 0.32, 0.26, 66.0)   // F#4
      .Note(brass, 0.64, 0.26, 65.0);  // F4
  // The last tone sags a semitone under its own weight.
  effect.Glide(sag, 0.96, 1.0, MidiHz(64.0), MidiHz(63.0), 1.0);
  // Held over two seconds, it would weigh more than the music at the same loudness.
  return effect.Finish(std::move(name), kEffectDbfs - 3.0f);
}

Clip MakeRewardSound(std::string name) {
  Instrument lead = presets::SquareLead();
  lead.envelope = {0.004, 0.1, 0.7f, 0.08};
  lead.vibrato_cents = 0.0f;
  Instrument chord = presets::EPiano();
  chord.envelope = {0.004, 0.8, 0.2f, 0.35};
  Instrument sparkle = presets::Bell();
  sparkle.fm_ratio = 2.0f;
  sparkle.envelope = {0.002, 0.2, 0.0f, 0.15};
  Effect effect(1.4);
  const double run[] = {60.0, 64.0, 67.0, 72.0};  // C4 E4 G4 C5
  // The run sounds an octave above the table, 72 to 84, in steps of 80 ms. The chord at 0.32 s
  // falls on the next step.
  for (int i = 0; i < 4; ++i)
    effect.Note(lead, 0.08 * i, 0.07, run[i] + 12.0);
  for (double pitch : {72.0, 76.0, 79.0, 84.0})
    effect.Note(chord, 0.32, 0.6, pitch, 0.7f);
  // Doubles the top note of the chord, the same pitch the run ended on.
  effect.Note(lead, 0.32, 0.6, 84.0, 0.9f);
  // Four sparkles climb in minor thirds, 96, 99, 102 and 105, from 0.36 to 0.57 s over the held
  // chord.
  for (int i = 0; i < 4; ++i)
    effect.Note(sparkle, 0.36 + 0.07 * i, 0.05, 96.0 + 3.0 * i, 0.5f);
  return effect.Finish(std::move(name), kEffectDbfs + 1.0f);
}

Clip MakeBurstSound(std::string name) {
  Instrument glitter = presets::Bell();
  glitter.fm_ratio = 3.0f;
  glitter.fm_index = 1.0f;
  glitter.envelope = {0.001, 0.1, 0.0f, 0.08};
  glitter.level = 0.12f;
  Effect effect(0.8);
  // The thump's glide of 0.2 s outlasts its gate of 0.15 s, so the pitch is still on its way down
  // when the gate closes.
  effect.Note(NoiseBand(300.0f, 7000.0f, 0.12, {0.004, 0.25, 0.0f, 0.2}), 0.0, 0.3, 60.0)
      .Glide(Thump(), 0.0, 0.15, 90.0, 38.0, 0.2, 0.7f);
  // The pitches jump up and down instead of climbing, so the glitter scatters rather than forming
  // a tune. The sparks start 45 ms apart, from 0.05 to 0.23 s.
  const double sparks[] = {100.0, 104.0, 98.0, 107.0, 102.0};
  for (int i = 0; i < 5; ++i)
    effect.Note(glitter, 0.05 + 0.045 * i, 0.03, sparks[i], 0.6f);
  return effect.Finish(std::move(name), kEffectDbfs + 1.0f);
}

}  // namespace starbore::music
