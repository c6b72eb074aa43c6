// The three run tracks. Each opens on drums and bass, builds through verse and chorus, breaks
// down, and ends on a chord that leads back into its opening bars.
#include <stdexcept>

#include "language_sound/music/game_scores.h"
#include "language_sound/music/instrument_presets.h"
#include "language_sound/music/score_parts.h"

namespace starbore::music {
namespace {

// "Neon Bore": ten four-bar sections, intro / verse / chorus / break / verse / chorus.
Score NeonBore() {
  // The lead's letters must stay in step with these progressions: its 'a', 'b' and 'e' are played
  // over kVerse, its 'c', 'd' and 'f' over kChorus. In the arp, pad and bass, 'a', 'b' and 'c'
  // stand for verse, chorus and break instead.
  constexpr std::string_view kVerse = "Am | F | C | G";
  constexpr std::string_view kChorus = "F | G | Em | Am";
  constexpr std::string_view kBreak = "Am | Am | F | G";
  Score score;
  score.name = "RunMusic0";
  // Ten sections of four bars are 160 beats, which last 160 * 60 / 128 = 75 seconds.
  score.tempo_bpm = 128.0;
  score.loudness_rms = 0.13f;
  score.mix_gain = 0.368954211f;  // MeasureScoreGain; measured again by a test

  // Each bar has to add up to four beats, rests included: "d5:2. r:4" is 3 + 1. ParseMelody
  // rejects a bar line that falls elsewhere, and MelodyPart a pattern that is not 16 beats long.
  score.parts.push_back(
      At(0.3f, MelodyPart({"lead", 0.9f, 4, "-abcd-aecf"}, presets::SawLead(),
                          {
                              "a4:8 c5:8 e5:4 d5:8 c5:8 e5:4 | f5:4. e5:8 c5:4 a4:4 |"
                              " g4:8 c5:8 e5:4 g5:4 e5:4 | d5:2. r:4",
                              "a4:8 c5:8 e5:4 a5:4 g5:8 e5:8 | f5:4. e5:8 f5:4 a5:4 |"
                              " g5:4. e5:8 c5:4 e5:4 | d5:2 b4:4 d5:4",
                              "c6:4. a5:8 f5:4 a5:4 | b5:4. g5:8 d5:4 g5:4 |"
                              " b5:8 a5:8 g5:8 e5:8 g5:4 b5:4 | a5:2. r:4",
                              "c6:4. a5:8 f5:4 c6:4 | d6:4. b5:8 g5:4 b5:4 |"
                              " e6:4 d6:8 b5:8 g5:4 e5:4 | a5:2 e5:4 c5:4",
                              "e5:8 a5:8 c6:4 b5:8 a5:8 e5:4 | f5:8 a5:8 c6:4 a5:4 f5:4 |"
                              " g5:8 e5:8 c5:4 e5:4 g5:4 | b5:2 d6:2",
                              "c6:4. a5:8 f5:4 c6:4 | d6:4. b5:8 g5:4 d6:4 |"
                              " e6:4. d6:8 b5:4 g5:4 | a5:1",
                          })));
  // Sixteen sixteenths make one bar, as ":16" carries over to the tokens after it. Three chord
  // tones are enough because the chords of this track are triads; over Am the run goes A C E A C E
  // C A E C A C E A E C, with the primed tones an octave up.
  constexpr std::string_view kArp = "@1:16 @2 @3 @1' @2' @3' @2' @1' @3 @2 @1 @2 @3 @1' @3 @2";
  score.parts.push_back(At(-0.45f, FigurePart({"arp", 0.8f, 4, "---bbcaabb"}, presets::Pluck(), 57,
                                              {{kArp, kVerse}, {kArp, kChorus}, {kArp, kBreak}})));
  score.parts.push_back(
      PadPart({"pad", 1.0f, 4, "-aabbcaabb"}, presets::SoftPad(), 60, {kVerse, kChorus, kBreak}));
  // The octave leaps are the third and seventh eighths, on beats 1 and 3 counted from 0, where
  // drum pattern 'a' has its claps at steps 4 and 12.
  constexpr std::string_view kOctaves = "@1:8 @1 @1' @1 @1 @1 @1' @1";
  score.parts.push_back(FigurePart({"bass", 1.0f, 4, "aaabbcaabb"}, presets::SawBass(), 33,
                                   {{kOctaves, kVerse}, {kOctaves, kChorus}, {"@1:1", kBreak}}));
  // One-bar patterns need 40 letters, four to each section of the other parts. 'b' is the fill
  // that closes bars 4, 12, 20, 24, 32 and 40, and the 'c' bars before the one in bar 24 line up
  // with the break.
  score.parts.push_back(
      DrumPart({"drums", 1.0f, 1, "dddbaaaaaaabaaaaaaabcccbaaaaaaabaaaaaaab"},
               {
                   "k:X...x...x...x... c:....x.......x... h:xg.gxg.gxg.gxg.g o:..x...x...x...x.",
                   "k:x...x...x...x.x. c:....x........... h:xg.gxg.g........ o:..x...x........."
                   " s:........o.o.xxXX",
                   "k:................ c:............x... h:x.x.x.x.x.x.x.x. o:................",
                   "k:X...x...x...x... c:................ h:..x...x...x...x. o:................",
               }));
  return score;
}

// "Gravity Well": twelve four-bar sections, intro / A / B / break / A / B.
Score GravityWell() {
  // kRise and kTurn fill one slot each of the B section, and kVamp serves everything else. kTurn
  // ends on B7, the dominant of E minor, so it leads to the Em7 that opens kVamp, both into the
  // break and when the piece loops.
  constexpr std::string_view kVamp = "Em7 | A | Em7 | A";
  constexpr std::string_view kRise = "C | D | Em7 | Em7";
  constexpr std::string_view kTurn = "G | D | C | B7";
  Score score;
  score.name = "RunMusic1";
  score.tempo_bpm = 144.0;
  score.loudness_rms = 0.13f;
  score.mix_gain = 0.364915729f;  // MeasureScoreGain; measured again by a test

  score.parts.push_back(
      At(0.3f, MelodyPart({"lead", 0.9f, 4, "--abcd--ebcf"}, presets::SquareLead(),
                          {
                              "e5:8 g5:8 b5:8 a5:8 g5:4 e5:4 | c#5:8 e5:8 a5:4 g5:8 f#5:8 e5:4 |"
                              " d5:8 e5:8 g5:4 b5:4 a5:8 g5:8 | a5:2 e5:4 r:4",
                              "e5:8 g5:8 b5:8 d6:8 b5:4 a5:8 g5:8 | a5:4. c#6:8 e6:4 c#6:4 |"
                              " b5:8 a5:8 g5:8 e5:8 d5:4 e5:4 | e5:2. r:4",
                              "g5:4. e5:8 c5:4 e5:4 | f#5:4. d5:8 a5:4 f#5:4 |"
                              " g5:8 a5:8 b5:4 d6:4 b5:4 | e6:2. r:4",
                              "d6:4 b5:8 g5:8 d5:4 g5:4 | f#5:4 a5:8 f#5:8 d5:4 a5:4 |"
                              " e5:4 g5:8 e5:8 c5:4 e5:4 | d#5:4 f#5:4 a5:4 b5:4",
                              "b5:4 a5:8 g5:8 e5:8 g5:8 b5:4 | c#6:4 b5:8 a5:8 e5:4 a5:4 |"
                              " g5:8 f#5:8 e5:8 d5:8 e5:4 g5:4 | a5:2 c#6:4 e6:4",
                              "d6:4 b5:8 g5:8 d5:4 g5:4 | a5:4 f#5:8 a5:8 d6:4 a5:4 |"
                              " g5:4 e5:8 g5:8 c6:4 g5:4 | f#5:4 a5:4 d#6:4 b5:4",
                          })));
  // Eight sixteenths, only half a bar. FigurePart accepts that because it measures the chords, not
  // the figure, against the slot.
  constexpr std::string_view kArp = "@1:16 @2 @3 @4 @1' @4 @3 @2";
  score.parts.push_back(At(
      -0.45f, FigurePart({"arp", 0.8f, 4, "------aaaa--"}, presets::Pluck(), 52, {{kArp, kVamp}})));
  score.parts.push_back(
      PadPart({"pad", 1.0f, 4, "----bcaa--bc"}, presets::SoftPad(), 62, {kVamp, kRise, kTurn}));
  // The durations add up to four beats. The notes at 0, 1.5 and 2.5 meet the kick at steps 0, 6
  // and 10 of drum pattern 'a', and the rest at beat 2 keeps the bass off the middle of the bar.
  constexpr std::string_view kSyncopated = "@1:8 r:16 @1:16 @1':8 @1:8 r:8 @1:16 @3:16 @4:8 @1':8";
  // The fourth pattern goes back to kVamp for the break, holding the root for three beats and
  // leaping an octave for the last.
  score.parts.push_back(FigurePart(
      {"bass", 1.0f, 4, "aaaabcddaabc"}, presets::FmBass(), 40,
      {{kSyncopated, kVamp}, {kSyncopated, kRise}, {kSyncopated, kTurn}, {"@1:2. @1':4", kVamp}}));
  // The 48 letters cover twelve sections of four bars. Every eighth one is the fill 'b', so each
  // pair of sections closes with it.
  score.parts.push_back(
      DrumPart({"drums", 1.0f, 1, "dddddddbaaaaaaabaaaaaaabcccccccbaaaaaaabaaaaaaab"},
               {
                   "k:X.....x...x..... s:....X..g....X.g. h:x.x.x.x.x.x.x.x.",
                   "k:X.....x...x..... s:....X..g..xxXxXX h:x.x.x.x.x.......",
                   "k:x............... s:........x....... h:o.o.o.o.o.o.o.o.",
                   "k:X.....x...x..... s:................ h:x.x.x.x.x.x.x.x.",
               }));
  return score;
}

// "Deep Orbit": nine four-bar sections in half time, intro / A / B / A / B.
Score DeepOrbit() {
  constexpr std::string_view kDescent = "Cm | Ab | Eb | Bb";
  // Ends on G major, the dominant of C minor, and so leads back to the Cm of kDescent, also across
  // the loop. Melody 'c' is the one with the B natural of that G chord, so it has to share the
  // fourth and ninth slots with the other parts' 'b'.
  constexpr std::string_view kTension = "Fm | Ab | G | G";
  Score score;
  score.name = "RunMusic2";
  score.tempo_bpm = 120.0;
  score.loudness_rms = 0.12f;
  score.mix_gain = 0.305492729f;  // MeasureScoreGain; measured again by a test
  // The kit is this score's own member, so these changes stay with this track. The lead and pad
  // adjusted below are likewise local copies, since the presets return by value.
  score.kit.kick_hz = 42.0;
  score.kit.kick_decay = 0.45;
  score.kit.snare_hz = 160.0;
  score.kit.snare_decay = 0.24;

  Instrument lead = presets::SawLead();
  lead.cutoff_hz = 1600.0f;
  lead.envelope.release = 0.35;
  lead.vibrato_hz = 4.5f;
  score.parts.push_back(
      At(0.3f, MelodyPart({"lead", 0.9f, 4, "-abcdaedc"}, lead,
                          {
                              "g4:2 c5:4 d5:4 | eb5:2. c5:4 | bb4:4. g4:8 eb5:4 g5:4 | f5:1",
                              "g5:4. f5:8 eb5:4 d5:4 | c5:2 eb5:4 ab5:4 |"
                              " g5:4. f5:8 eb5:4 bb4:4 | d5:2 f5:2",
                              "ab5:4. g5:8 f5:4 c5:4 | eb5:4. f5:8 ab5:4 c6:4 |"
                              " b5:2 d6:4 b5:4 | g5:1",
                              "c6:4. bb5:8 g5:4 eb5:4 | ab5:2 g5:4 f5:4 |"
                              " g5:4. bb5:8 eb6:4 d6:4 | bb5:2. r:4",
                              "eb6:4. d6:8 c6:4 g5:4 | ab5:4. g5:8 f5:4 eb5:4 |"
                              " g5:4 bb5:4 eb6:4 bb5:4 | d6:2 f5:2",
                          })));
  // Five eighths and a dotted quarter rest make four beats, with the bell struck on beats 0, 1 and
  // 2.
  score.parts.push_back(At(-0.5f, FigurePart({"bell", 0.7f, 4, "aaabaaaab"}, presets::Bell(), 60,
                                             {{"@1':8 r:8 @3:8 r:8 @2':8 r:4.", kDescent},
                                              {"@1':8 r:8 @3:8 r:8 @2':8 r:4.", kTension}})));
  Instrument pad = presets::SoftPad();
  pad.cutoff_hz = 800.0f;
  score.parts.push_back(PadPart({"pad", 1.2f, 4, "aaabaaaab"}, pad, 58, {kDescent, kTension}));
  // "@3," is the third chord tone an octave down, so over Cm the bass dips from C to the G below
  // it and returns.
  score.parts.push_back(
      FigurePart({"bass", 1.0f, 4, "aaabaaaab"}, presets::SubBass(), 32,
                 {{"@1:2 r:8 @1:8 @3,:8 @1:8", kDescent}, {"@1:2 r:8 @1:8 @3,:8 @1:8", kTension}}));
  // The main groove strikes the snare once a bar, at step 8, the third beat. The other two run
  // tracks mark the second and fourth beats, so this one feels half as fast as its tempo.
  score.parts.push_back(
      DrumPart({"drums", 1.0f, 1, "cccbaaaaaaabdddddddbaaaaaaabdddddddb"},
               {
                   "k:X.....x..x...... s:........X....... h:x.o.x.o.x.o.x.oo c:................"
                   " o:................",
                   "k:X.....x..x...... s:........X...x.XX h:x.o.x.o.x.o..... c:................"
                   " o:................",
                   "k:X.....x..x...... s:................ h:o.o.o.o.o.o.o.o. c:................"
                   " o:................",
                   "k:X.....x..x...... s:........X....... h:x.o.x.o.x.o.x.o. c:........x......."
                   " o:......x.......x.",
               }));
  return score;
}

}  // namespace

// Parses the chosen track's notation on every call, so a miscounted bar or a pattern of the wrong
// length shows up here at run time as std::invalid_argument. An index other than 0, 1 or 2,
// negative ones included, throws std::out_of_range.
Score RunScore(int index) {
  switch (index) {
    case 0:
      return NeonBore();
    case 1:
      return GravityWell();
    case 2:
      return DeepOrbit();
    default:
      throw std::out_of_range("no run score " + std::to_string(index));
  }
}

}  // namespace starbore::music
