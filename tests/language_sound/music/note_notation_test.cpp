/*
 * Feeds short texts to the melody, figure and drum parsers and checks the events they return, with
 * starts and lengths in beats. A note value divides a whole note of four beats, so ":8" is half a
 * beat, and it carries on to later notes that give none. Malformed text must throw
 * std::invalid_argument rather than yield a partial line.
 */
#include "language_sound/music/note_notation.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "language_sound/music/chord_progression.h"
#include "language_sound/music/drum_kit.h"

namespace starbore::music {
namespace {

TEST(NoteNotation, PitchesDurationsAndAccents) {
  // Six tokens make five events: the sixteenth rest only moves time on, from 2.5 to 2.75. The dot
  // turns one beat into 1.5, "!" raises the velocity to 1.0 and "?" lowers it to 0.5.
  const NoteLine line = ParseMelody("a4:8 c#5 eb3:4. r:16 b-1:2! c4?");
  ASSERT_EQ(line.events.size(), 5u);
  struct Expected {
    double start, beats;
    int pitch;
    float velocity;
  };
  const Expected expected[] = {
      {0.0, 0.5, 69, 0.8f},  {0.5, 0.5, 73, 0.8f},
      {1.0, 1.5, 51, 0.8f},  {2.75, 2.0, 11, 1.0f},  // b in octave -1 is MIDI 11
      {4.75, 2.0, 60, 0.5f},                         // the half note carries on
  };
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(line.events[i].start_beats, expected[i].start);
    EXPECT_DOUBLE_EQ(line.events[i].beats, expected[i].beats);
    EXPECT_EQ(line.events[i].pitch, expected[i].pitch);
    EXPECT_FLOAT_EQ(line.events[i].velocity, expected[i].velocity);
  }
  EXPECT_DOUBLE_EQ(line.beats, 6.75);
}

TEST(NoteNotation, TiesAndChordsJoinIntoSingleEvents) {
  // The tie adds 2 and 0.5 beats for each chord note, giving three events of 2.5. Three notes of a
  // third of a beat and a half-beat rest then reach beat 4, where the bar line must fall.
  const NoteLine line = ParseMelody("c4+e4+g4:2~ c4+e4+g4:8 d4:12 e4 f4 r:8 | g4:1~ g4:1");
  ASSERT_EQ(line.events.size(), 7u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(line.events[i].start_beats, 0.0);
    EXPECT_DOUBLE_EQ(line.events[i].beats, 2.5);
  }
  EXPECT_NEAR(line.events[5].start_beats, 2.5 + 2.0 / 3.0, 1e-12);  // triplet eighths
  EXPECT_DOUBLE_EQ(line.events[6].start_beats, 4.0);
  EXPECT_DOUBLE_EQ(line.events[6].beats, 8.0);
  EXPECT_DOUBLE_EQ(line.beats, 12.0);
}

TEST(NoteNotation, FiguresCarryChordToneIndexAndOctave) {
  const NoteLine figure = ParseFigure("@1:8 @3' @2,, @12");
  ASSERT_EQ(figure.events.size(), 4u);
  // The text counts chord tones from 1 and the code from 0, so "@3'" is index 2, one octave up.
  // Each comma goes one octave down.
  EXPECT_EQ(figure.events[0].pitch, ChordToneCode(0, 0));
  EXPECT_EQ(figure.events[1].pitch, ChordToneCode(2, 1));
  EXPECT_EQ(figure.events[2].pitch, ChordToneCode(1, -2));
  EXPECT_EQ(figure.events[3].pitch, ChordToneCode(11, 0));
}

TEST(NoteNotation, MistakesAreReported) {
  for (const char* text : {
           "c4:4 d4:8 | e4",  // bar line after a beat and a half
           "h4",              // no such pitch
           "c",               // no octave
           "c4:0",            // no such note value
           "c4:4x",           // stray characters
           "c4~ d4",          // a tie between different pitches
           "c4~",             // a tie into nothing
           "r~ r",            // a tied rest
           "c4+",             // a chord missing a pitch
       }) {
    SCOPED_TRACE(text);
    EXPECT_THROW(ParseMelody(text), std::invalid_argument);
  }
  // Pitch names belong only to melodies and "@" tones only to figures; "@0" fails because counting
  // starts at 1.
  EXPECT_THROW(ParseFigure("c4"), std::invalid_argument);
  EXPECT_THROW(ParseFigure("@0"), std::invalid_argument);
  EXPECT_THROW(ParseMelody("@1"), std::invalid_argument);
  // The second argument sets the beats in a bar: 3 + 1 fills a bar of four, and a dotted half
  // alone fills a bar of three.
  EXPECT_NO_THROW(ParseMelody("c4:2. d4:4 | e4:1 |", 4));
  EXPECT_NO_THROW(ParseMelody("c4:2. | d4:2. |", 3));
}

TEST(NoteNotation, DrumRowsShareTheirGrid) {
  // Eight steps over four beats make each step half a beat, so the kick's fifth step falls on beat
  // 2. The bar lines in the hat row take up no step.
  const NoteLine groove = ParseDrums("k:X...x... s:....o..g h:|xxxx|xxxx|", 4.0);
  EXPECT_DOUBLE_EQ(groove.beats, 4.0);
  int kicks = 0;
  for (const NoteEvent& hit : groove.events) {
    if (hit.pitch == static_cast<int>(Drum::kKick)) {
      EXPECT_DOUBLE_EQ(hit.start_beats, kicks == 0 ? 0.0 : 2.0);
      EXPECT_FLOAT_EQ(hit.velocity, kicks == 0 ? 1.0f : 0.8f);
      ++kicks;
    }
  }
  EXPECT_EQ(kicks, 2);
  EXPECT_EQ(groove.events.size(), 2u + 2u + 8u);

  // Four failures in turn: rows of unequal length, an unknown drum letter, an unknown mark, and a
  // missing colon.
  EXPECT_THROW(ParseDrums("k:x... s:x.......", 4.0), std::invalid_argument);
  EXPECT_THROW(ParseDrums("q:x...", 4.0), std::invalid_argument);
  EXPECT_THROW(ParseDrums("k:x.?.", 4.0), std::invalid_argument);
  EXPECT_THROW(ParseDrums("kx...", 4.0), std::invalid_argument);
}

}  // namespace
}  // namespace starbore::music
