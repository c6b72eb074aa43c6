// The synthesizer voices the game's scores and effects share; a score may tweak any field.
#pragma once

#include "language_sound/music/instrument.h"

namespace starbore::music::presets {

Instrument SawLead();     // bright detuned saw with a filter snap and vibrato
Instrument SquareLead();  // hollow pulse lead
Instrument GlassLead();   // soft FM lead for calm music
Instrument Pluck();       // short filtered square for arpeggios
Instrument EPiano();      // FM electric piano
Instrument Bell();        // inharmonic FM bell, long ring
Instrument Marimba();     // short wooden FM mallet
Instrument SoftPad();     // slow detuned saw pad
Instrument Organ();       // gentle triangle organ
Instrument SawBass();     // filtered saw with a sub octave
Instrument FmBass();      // punchy FM bass
Instrument SubBass();     // round, deep and soft
Instrument Tuba();        // brassy bass whose brightness follows the pitch
Instrument PluckBass();   // upright-style plucked bass
Instrument Clarinet();    // woody square through a pitch-following filter

}  // namespace starbore::music::presets
