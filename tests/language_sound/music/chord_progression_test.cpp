/*
 * Follows music from text to notes. ParseChords turns symbols into chords placed on a line of
 * beats, and from these ApplyChords repeats a figure of chord tones or PadChords holds each chord
 * as a voicing. Roots are semitones above C, intervals are semitones above the root, and pitches
 * are note numbers with 60 as C4.
 */
#include "language_sound/music/chord_progression.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace starbore::music {
namespace {

TEST(ChordProgression, SymbolsGiveRootQualityAndLength) {
  // A bar has four beats, and a chord without a length fills it. The number after the colon is a
  // note value: ":2" lasts 2 beats, ":2." with its dot 3 and ":4" 1, so Ebm9 starts at 12 and Gdim
  // at 15.
  const std::vector<Chord> chords = ParseChords("Am | F#7:2 Bbmaj7:2 | Csus4 | Ebm9:2. Gdim:4");
  ASSERT_EQ(chords.size(), 6u);
  struct Expected {
    double start, beats;
    int root;
    std::vector<int> intervals;
  };
  const Expected expected[] = {
      {0, 4, 9, {0, 3, 7}}, {4, 2, 6, {0, 4, 7, 10}},      {6, 2, 10, {0, 4, 7, 11}},
      {8, 4, 0, {0, 5, 7}}, {12, 3, 3, {0, 3, 7, 10, 14}}, {15, 1, 7, {0, 3, 6}},
  };
  for (std::size_t i = 0; i < chords.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(chords[i].start_beats, expected[i].start);
    EXPECT_DOUBLE_EQ(chords[i].beats, expected[i].beats);
    EXPECT_EQ(chords[i].root, expected[i].root);
    EXPECT_EQ(chords[i].intervals, expected[i].intervals);
  }
  // Refused in turn: a letter that is no root, an unknown quality, and a bar that holds only two
  // of its four beats.
  EXPECT_THROW(ParseChords("H"), std::invalid_argument);
  EXPECT_THROW(ParseChords("Cmaj13"), std::invalid_argument);
  EXPECT_THROW(ParseChords("C:2 | G"), std::invalid_argument);
}

TEST(ChordProgression, FiguresFollowTheChordsAndRestartAtEachChange) {
  // Root, third, fifth, and the root an octave up, in eighths over two beats.
  const NoteLine figure = ParseFigure("@1:8 @2 @3 @4");
  const std::vector<Chord> chords = ParseChords("C Am G7");
  // Each root goes to its lowest pitch at or above 57, so A stays at 57 while C lands on 60 and G
  // on 67.
  const std::vector<NoteEvent> notes = ApplyChords(figure, chords, 57);  // roots from A3
  std::vector<int> pitches;
  for (const NoteEvent& n : notes)
    pitches.push_back(n.pitch);
  const std::vector<int> expected = {
      60, 64, 67, 72, 60, 64, 67, 72,  // C from C4: the triad's 4th tone is the octave
      57, 60, 64, 69, 57, 60, 64, 69,  // Am from A3
      67, 71, 74, 77, 67, 71, 74, 77,  // G7 from G4: its 4th tone is the seventh
  };
  EXPECT_EQ(pitches, expected);
  EXPECT_DOUBLE_EQ(notes[8].start_beats, 4.0);

  // A chord shorter than the figure cuts it, and cuts the note that crosses the change.
  const std::vector<NoteEvent> cut =
      ApplyChords(ParseFigure("@1:4. @3,:4."), ParseChords("D E:2"), 48);
  ASSERT_EQ(cut.size(), 5u);  // 1.5 + 1.5 + 1 (cut) over D, then 1.5 + 0.5 (cut) over E
  // D's root from 48 up is 50. The comma after "@3" lowers the fifth by an octave, to 45.
  EXPECT_EQ(cut[1].pitch, 50 + 7 - 12);
  EXPECT_DOUBLE_EQ(cut[2].beats, 1.0);
  EXPECT_DOUBLE_EQ(cut[3].start_beats, 4.0);
  EXPECT_DOUBLE_EQ(cut[4].beats, 0.5);
}

TEST(ChordProgression, PadsAreCloseVoicingsThatMoveLittle) {
  const std::vector<Chord> chords = ParseChords("C | Am | F | G | Em7 | Dm | G7 | C");
  const std::vector<NoteEvent> pads = PadChords(chords, 62, 0.7f);
  // A negative value marks that there is no earlier chord to compare with.
  double previous_mean = -1.0;
  for (const Chord& chord : chords) {
    std::vector<int> voicing;
    for (const NoteEvent& n : pads) {
      if (n.start_beats == chord.start_beats) {
        EXPECT_DOUBLE_EQ(n.beats, chord.beats);
        voicing.push_back(n.pitch);
      }
    }
    ASSERT_EQ(voicing.size(), chord.intervals.size());
    std::sort(voicing.begin(), voicing.end());
    EXPECT_LT(voicing.back() - voicing.front(), 12) << "close position";
    for (int pitch : voicing) {
      // The added 12 keeps the result within 0 to 11 even if the difference is negative. Pitch 60
      // over Am gives 51 % 12 = 3, the minor third.
      const int pitch_class = ((pitch - chord.root) % 12 + 12) % 12;
      EXPECT_NE(std::find(chord.intervals.begin(), chord.intervals.end(), pitch_class),
                chord.intervals.end());
    }
    double mean = 0.0;
    for (int pitch : voicing)
      mean += pitch;
    mean /= static_cast<double>(voicing.size());
    EXPECT_NEAR(mean, 62.0, 7.0);
    if (previous_mean >= 0.0) {
      EXPECT_LE(std::fabs(mean - previous_mean), 4.0)
          << "voices leap at beat " << chord.start_beats;
    }
    previous_mean = mean;
  }
}

}  // namespace
}  // namespace starbore::music
