// The two comic tracks, swung and light on their feet, for the comic strips between runs.
#include <stdexcept>

#include "language_sound/music/game_scores.h"
#include "language_sound/music/instrument_presets.h"
#include "language_sound/music/score_parts.h"

namespace starbore::music {
namespace {

// "Cartoon Caper": nine four-bar sections, intro / A / B / A / B / tag.
Score CartoonCaper() {
  // Four bars: a symbol without a duration fills a bar, and the two `:2` chords share the third.
  // Each four-bar section below plays a progression once, so one of another length would fall out
  // of line with the melody.
  constexpr std::string_view kHome = "F | Dm | Gm7:2 C7:2 | F";
  constexpr std::string_view kAway = "Bb | F | G7 | C7";
  Score score;
  score.name = "ComixMusic0";
  score.tempo_bpm = 125.0;
  score.swing = 1.0 / 3.0;
  score.loudness_rms = 0.12f;
  // Depends on the notes, instruments and kit of this score, so a change to those needs a new
  // figure; storing it spares the measuring when the track is made.
  score.mix_gain = 0.566734791f;  // MeasureScoreGain; measured again by a test
  score.kit.kick_decay = 0.2;
  score.kit.snare_decay = 0.1;
  score.kit.block_hz = 950.0;

  // The order string has one character a section: `-` is silent, and a to e pick the five strings
  // below by position. So A is a b, B is c d and later c alone, and e is the tag. Nine sections of
  // 16 beats make 144 beats, 69.12 s at 125 bpm.
  score.parts.push_back(At(
      0.25f, MelodyPart({"melody", 1.0f, 4, "-abcdabce"}, presets::Marimba(),
                        {
                            "c5:8 r:8 a4:8 c5:8 f5:4 e5:8 f5:8 | a5:8 r:8 f5:8 d5:8 a4:4 r:4 |"
                            " bb4:8 d5:8 g5:8 f5:8 e5:8 g5:8 c6:8 bb5:8 | a5:4 f5:8 r:8 f5:4 r:4",
                            "c5:8 c5:8 a4:8 c5:8 f5:4 a5:4 | g#5:8 a5:8 f5:8 d5:8 a4:4 d5:4 |"
                            " g5:8 f#5:8 g5:8 bb5:8 e5:8 d#5:8 e5:8 g5:8 | f5:4 c5:8 a4:8 f4:4 r:4",
                            "d5:8 f5:8 bb5:8 d6:8 c6:4 bb5:4 | a5:8 c6:8 a5:8 f5:8 c5:4 f5:4 |"
                            " b4:8 d5:8 f5:8 g5:8 b5:4 a5:8 g5:8 | e5:4 g5:4 bb5:4 r:4",
                            "f5:8 d5:8 bb4:8 d5:8 f5:4 bb5:4 | a5:4 g5:8 f5:8 c5:4 a4:4 |"
                            " g5:8 f5:8 d5:8 b4:8 g4:4 b4:4 | c5:4 e5:4 g5:4 bb5:4",
                            "c6:8 a5:8 f5:8 c5:8 a4:4 r:4 | r:1 | bb4:4 r:4 e5:4 r:4 |"
                            " f5:8 r:8 f4:4 r:2",
                        })));
  // Three chord tones together on beats 2 and 4, between the tuba's notes on 1 and 3. A half-bar
  // chord restarts the figure on beat 3, which changes nothing in the rhythm as both halves are
  // alike.
  constexpr std::string_view kAfterBeats = "r:4 @1+@2+@3:8 r:8 r:4 @1+@2+@3:8 r:8";
  // A copy of the preset, so the shorter decay stays with this part.
  Instrument stab = presets::EPiano();
  stab.envelope.decay = 0.15;
  score.parts.push_back(At(-0.4f, FigurePart({"stabs", 0.8f, 4, "-aabbaaba"}, stab, 53,
                                             {{kAfterBeats, kHome}, {kAfterBeats, kAway}})));
  // Where two chords share a bar, the restart at the second one means `@1` sounds on beat 3 as
  // well, and `@3,` is not reached.
  score.parts.push_back(FigurePart({"tuba", 1.0f, 4, "aaabbaaba"}, presets::Tuba(), 33,
                                   {{"@1:4 r:4 @3,:4 r:4", kHome}, {"@1:4 r:4 @3,:4 r:4", kAway}}));
  // One character a bar here: 36 for the nine sections. Pattern b is the fill that closes a
  // phrase, dropping the hat on the last beat under a snare run; c leaves only kick and block for
  // the intro and tag.
  score.parts.push_back(
      DrumPart({"drums", 0.9f, 1, "cccbaaaaaaabaaaaaaabaaaaaaabaaabcccc"},
               {
                   "k:x.......x....... b:..x...x...x...x. s:....o.......o... h:x.x.x.x.x.x.x.x.",
                   "k:x.......x....... b:..x...x...xxx.x. s:....o.......oooX h:x.x.x.x.x.x.....",
                   "k:x.......x....... b:x...x...x...x... s:................ h:................",
               }));
  return score;
}

// "Sneaky Saucer": eight four-bar sections, intro / A / B / A / B / tag.
Score SneakySaucer() {
  constexpr std::string_view kCreep = "Dm | Dm | Gm | A7";
  constexpr std::string_view kCaught = "Bb | A7 | Gm:2 A7:2 | Dm";
  Score score;
  score.name = "ComixMusic1";
  score.tempo_bpm = 100.0;
  score.swing = 0.25;
  score.loudness_rms = 0.11f;
  score.mix_gain = 0.461965293f;  // MeasureScoreGain; measured again by a test
  score.kit.kick_decay = 0.22;
  score.kit.clap_decay = 0.08;
  score.kit.tom_hz = 150.0;

  // Eight sections of 16 beats make 128 beats, 76.8 s at 100 bpm. The second A and B are one
  // section each (a, then c), half their first length, so every other part's order string shortens
  // in the same places.
  score.parts.push_back(At(
      0.3f, MelodyPart({"clarinet", 1.0f, 4, "-abcdace"}, presets::Clarinet(),
                       {
                           "r:8 c#5:8 d5:4 r:8 d#5:8 e5:4 | r:8 c#5:8 d5:8 f5:8 a5:8 g#5:8 a5:4 |"
                           " bb5:8 a5:8 g5:8 d5:8 r:8 bb4:8 d5:4 | c#5:4 e5:8 g5:8 a5:4 r:4",
                           "r:8 c#5:8 d5:4 r:8 d#5:8 e5:4 | f5:8 e5:8 d5:8 a4:8 f4:4 r:4 |"
                           " g4:8 bb4:8 d5:8 g5:8 f#5:8 g5:8 bb5:4 | a5:4. g5:8 e5:8 c#5:8 a4:4",
                           "d5:4 f5:8 bb5:8 d6:4 r:4 | c#6:4 a5:8 e5:8 g5:4 r:4 |"
                           " bb5:8 a5:8 g5:8 d5:8 c#5:8 e5:8 g5:8 bb5:8 | a5:2 f5:4 d5:4",
                           "f5:8 d5:8 bb4:8 d5:8 f5:4 d6:4 | c#6:8 d6:8 c#6:8 a5:8 e5:4 c#5:4 |"
                           " d5:8 e5:8 f5:8 g5:8 a5:8 bb5:8 c#6:8 e6:8 | d6:4 a5:4 d5:4 r:4",
                           "r:8 c#5:8 d5:4 r:2 | r:8 c#6:8 d6:4 r:2 | bb4:8 r:8 d5:8 r:8 g5:4 r:4 |"
                           " a4:4 e4:4 c#4:4 a3:4",
                       })));
  // Plays in the B sections only, which is why kCreep, pattern a, is listed but not picked: it
  // keeps the letters in step with the bass.
  score.parts.push_back(
      At(-0.3f, PadPart({"organ", 1.0f, 4, "---bb-b-"}, presets::Organ(), 62, {kCreep, kCaught})));
  score.parts.push_back(FigurePart({"bass", 1.0f, 4, "aaabbaba"}, presets::PluckBass(), 38,
                                   {{"@1:4 @2 @3 @2", kCreep}, {"@1:4 @2 @3 @2", kCaught}}));
  // 32 one-bar characters for the eight sections; the b fills land on the fourth bar of a section.
  score.parts.push_back(
      DrumPart({"drums", 0.9f, 1, "ccccaaaaaaabaaaaaaabaaabaaabcccb"},
               {
                   "k:x.......x....... c:....o.......o... h:x...x.x.x...x.x. t:................",
                   "k:x.......x...x.x. c:....o.......o... h:x...x.x.x....... t:..........o.o.oo",
                   "k:x.......x....... c:....o.......o... h:................ t:................",
               }));
  return score;
}

}  // namespace

// Builds a new score on each call. The cases must cover 0 to kComicScores - 1, as the music list
// asks for each of those.
Score ComicScore(int index) {
  switch (index) {
    case 0:
      return CartoonCaper();
    case 1:
      return SneakySaucer();
    default:
      throw std::out_of_range("no comic score " + std::to_string(index));
  }
}

}  // namespace starbore::music
