/*
 * Builds the instruments that the scores play. Each function starts from the Instrument defaults
 * and overrides only what its sound needs, so changing a default also changes the presets that
 * leave that field alone. The result is returned by value, and a score may adjust its copy without
 * touching other users.
 */
#include "language_sound/music/instrument_presets.h"

namespace starbore::music::presets {

Instrument SawLead() {
  Instrument i;
  i.wave = Wave::kSaw;
  // The order is attack, decay, sustain, release, here and in the other presets.
  i.envelope = {0.01, 0.3, 0.7f, 0.12};
  i.level = 0.32f;
  // At 440 Hz the second saw lies about 2.3 Hz higher, heard as a slow beating.
  i.detune_cents = 9.0f;
  i.cutoff_hz = 2400.0f;
  // At full velocity the cutoff starts at 4600 Hz and settles at 2400.
  i.cutoff_sweep_hz = 2200.0f;
  i.sweep_decay = 0.2;
  i.resonance = 0.2f;
  i.vibrato_hz = 5.5f;
  i.vibrato_cents = 14.0f;
  i.vibrato_delay = 0.3;
  return i;
}

Instrument SquareLead() {
  Instrument i;
  i.wave = Wave::kSquare;
  i.pulse_width = 0.3f;
  i.envelope = {0.005, 0.2, 0.6f, 0.1};
  i.level = 0.26f;
  i.cutoff_hz = 3200.0f;
  i.cutoff_sweep_hz = 1500.0f;
  i.vibrato_hz = 5.0f;
  i.vibrato_cents = 10.0f;
  return i;
}

Instrument GlassLead() {
  Instrument i;
  i.wave = Wave::kFm;
  i.fm_ratio = 2.0f;
  i.fm_index = 1.4f;
  // The modulation falls from 1.4 to 0.42 radians, so a held note mellows but keeps some
  // overtones.
  i.fm_sustain = 0.3f;
  i.fm_decay = 0.4;
  i.envelope = {0.02, 0.5, 0.6f, 0.4};
  i.level = 0.3f;
  i.vibrato_hz = 4.5f;
  i.vibrato_cents = 9.0f;
  i.vibrato_delay = 0.45;
  return i;
}

Instrument Pluck() {
  Instrument i;
  i.wave = Wave::kSquare;
  // With a sustain of 0 the note dies away even while held. The sweep below is faster than this
  // decay, so it turns dull before it fades.
  i.envelope = {0.002, 0.12, 0.0f, 0.08};
  i.level = 0.22f;
  i.cutoff_hz = 700.0f;
  i.cutoff_sweep_hz = 4200.0f;
  i.sweep_decay = 0.07;
  i.resonance = 0.3f;
  return i;
}

Instrument EPiano() {
  Instrument i;
  i.wave = Wave::kFm;
  i.fm_ratio = 1.0f;
  i.fm_index = 2.4f;
  i.fm_sustain = 0.1f;
  i.fm_decay = 0.25;
  i.envelope = {0.003, 0.7, 0.15f, 0.3};
  i.level = 0.24f;
  return i;
}

Instrument Bell() {
  Instrument i;
  i.wave = Wave::kFm;
  // A ratio that is not whole puts partials off the harmonic series, which gives the metallic
  // ring.
  i.fm_ratio = 3.5f;
  i.fm_index = 3.0f;
  i.fm_sustain = 0.1f;
  i.fm_decay = 0.8;
  i.envelope = {0.002, 1.0, 0.0f, 0.6};
  i.level = 0.2f;
  return i;
}

Instrument Marimba() {
  Instrument i;
  i.wave = Wave::kFm;
  i.fm_ratio = 4.0f;
  i.fm_index = 1.3f;
  // With fm_sustain left at 0 the overtones are gone after the strike and a plain sine rings on.
  i.fm_decay = 0.04;
  i.envelope = {0.002, 0.22, 0.0f, 0.08};
  i.level = 0.34f;
  return i;
}

Instrument SoftPad() {
  Instrument i;
  i.wave = Wave::kSaw;
  // Notes shorter than the 0.6 s attack swell faster, as Render fits the attack into the gate.
  i.envelope = {0.6, 1.2, 0.8f, 0.9};
  i.level = 0.1f;
  i.detune_cents = 12.0f;
  i.cutoff_hz = 1100.0f;
  i.resonance = 0.1f;
  return i;
}

Instrument Organ() {
  Instrument i;
  i.wave = Wave::kTriangle;
  i.envelope = {0.06, 0.3, 0.9f, 0.3};
  i.level = 0.12f;
  i.detune_cents = 5.0f;
  return i;
}

Instrument SawBass() {
  Instrument i;
  i.wave = Wave::kSaw;
  i.envelope = {0.003, 0.18, 0.5f, 0.06};
  i.level = 0.34f;
  // The sub-oscillator comes on top of level, so the peak can reach about 1.5 times 0.34 before
  // filtering.
  i.sub_level = 0.5f;
  i.cutoff_hz = 320.0f;
  i.cutoff_sweep_hz = 1800.0f;
  i.sweep_decay = 0.1;
  i.resonance = 0.3f;
  return i;
}

Instrument FmBass() {
  Instrument i;
  i.wave = Wave::kFm;
  i.fm_ratio = 1.0f;
  i.fm_index = 2.2f;
  i.fm_sustain = 0.25f;
  i.fm_decay = 0.1;
  i.envelope = {0.003, 0.25, 0.6f, 0.05};
  i.level = 0.34f;
  i.sub_level = 0.4f;
  return i;
}

Instrument SubBass() {
  Instrument i;
  i.wave = Wave::kTriangle;
  i.envelope = {0.01, 0.5, 0.75f, 0.2};
  i.level = 0.38f;
  i.sub_level = 0.5f;
  i.cutoff_hz = 500.0f;
  return i;
}

Instrument Tuba() {
  Instrument i;
  i.wave = Wave::kSaw;
  i.envelope = {0.025, 0.15, 0.7f, 0.08};
  i.level = 0.34f;
  i.sub_level = 0.3f;
  i.cutoff_hz = 300.0f;  // three times the note's frequency
  // Unlike the tracked cutoff, the sweep is in plain Hz, so it brightens low notes relatively
  // more.
  i.cutoff_sweep_hz = 400.0f;
  i.key_tracking = true;
  return i;
}

Instrument PluckBass() {
  Instrument i;
  i.wave = Wave::kTriangle;
  i.envelope = {0.003, 0.35, 0.0f, 0.1};
  i.level = 0.42f;
  i.sub_level = 0.4f;
  return i;
}

Instrument Clarinet() {
  Instrument i;
  // The default width of 0.5 gives a square wave without even harmonics, the hollow tone of a
  // clarinet.
  i.wave = Wave::kSquare;
  i.envelope = {0.025, 0.2, 0.8f, 0.08};
  i.level = 0.24f;
  i.cutoff_hz = 350.0f;  // three and a half times the note's frequency
  // With no sweep set, the cutoff is computed once per note unless the pitch glides.
  i.key_tracking = true;
  i.vibrato_hz = 5.0f;
  i.vibrato_cents = 10.0f;
  i.vibrato_delay = 0.3;
  return i;
}

}  // namespace starbore::music::presets
