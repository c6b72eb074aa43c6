// "Drifting Station": four bars of pad and piano, two verses, a bridge and a thinning tag that
// leads back into the opening bars.
#include "language_sound/music/game_scores.h"
#include "language_sound/music/instrument_presets.h"
#include "language_sound/music/score_parts.h"

namespace starbore::music {

// Builds the score anew on each call: 32 bars of four beats, 80 seconds at 96 bpm. The four-bar
// parts cover them with eight letters, the one-bar drum patterns with 32. The letters also have to
// agree on the harmony: the lead's 'e' and 'f' fall in the sixth and seventh slots, where piano,
// pad and bass play 'b', the bridge.
Score MenuScore() {
  // The last bar holds two half-note chords, Asus4 from beat 12 to 14 and A from 14 to 16, which
  // fills the 16-beat slot.
  constexpr std::string_view kVerse = "Dmaj7 | Bm7 | Gmaj7 | Asus4:2 A:2";
  constexpr std::string_view kBridge = "Em7 | Gmaj7 | Bm7 | A";
  Score score;
  score.name = "MenuMusic";
  score.tempo_bpm = 96.0;
  score.loudness_rms = 0.1f;
  // Holds only for the notes, instruments and kit as they stand, so a change to any of them calls
  // for a new value.
  score.mix_gain = 0.402534246f;  // MeasureScoreGain; measured again by a test
  score.kit.kick_decay = 0.25;
  score.kit.level = 0.7f;

  // Eight four-bar sections: intro, verse, verse, bridge, tag.
  Instrument lead = presets::GlassLead();
  score.parts.push_back(
      At(0.3f, MelodyPart({"lead", 1.0f, 4, "-abcdefg"}, lead,
                          {
                              "f#5:4. e5:8 d5:4 a4:4 | b4:2 c#5:4 d5:4 |"
                              " e5:4. d5:8 b4:4 d5:4 | e5:2 c#5:2",
                              "f#5:4. e5:8 d5:4 f#5:4 | a5:2 f#5:4 d5:4 |"
                              " g5:4. f#5:8 e5:4 d5:4 | e5:2. r:4",
                              "a5:4. f#5:8 a5:4 d6:4 | c#6:2 b5:4 a5:4 |"
                              " b5:4. a5:8 g5:4 f#5:4 | e5:2 a5:2",
                              "f#5:8 g5:8 a5:4 f#5:4 d5:4 | b4:4 d5:4 f#5:4 b5:4 |"
                              " a5:4. g5:8 f#5:4 e5:4 | d5:2. r:4",
                              "g5:4 f#5:8 e5:8 b4:2 | d5:4 e5:8 f#5:8 b5:2 |"
                              " a5:4. f#5:8 d5:4 f#5:4 | e5:1",
                              "g5:4 a5:8 b5:8 d6:2 | b5:4. a5:8 f#5:4 d5:4 |"
                              " f#5:4 e5:8 d5:8 c#5:4 d5:4 | e5:2 c#5:4 a4:4",
                              "d5:1 | r:2 f#5:4 e5:4 | d5:2. r:4 | r:1",
                          })));
  score.parts.push_back(At(-0.4f, FigurePart({"piano", 0.9f, 4, "aaaaabba"}, presets::EPiano(), 50,
                                             {{"@1:8 @2 @3 @4 @1' @4 @3 @2", kVerse},
                                              {"@1:8 @2 @3 @4 @1' @4 @3 @2", kBridge}})));
  score.parts.push_back(
      PadPart({"pad", 1.0f, 4, "aaaaabba"}, presets::SoftPad(), 62, {kVerse, kBridge}));
  score.parts.push_back(
      FigurePart({"bass", 0.9f, 4, "-aaaabba"}, presets::SubBass(), 38,
                 {{"@1:2 r:8 @1:8 @3:4", kVerse}, {"@1:2 r:8 @1:8 @3:4", kBridge}}));
  // Sixteen steps to a four-beat bar make a step a quarter of a beat, so the kick at step 10
  // sounds on beat 2.5, both counted from 0. The four '-' at each end leave the first and last
  // sections without drums.
  score.parts.push_back(DrumPart({"drums", 0.7f, 1, "----aaaaaaabaaaaaaabaaaaaaab----"},
                                 {
                                     "k:x.........x..... c:........o....... h:g.o.g.o.g.o.g.o.",
                                     "k:x.........x..... c:........o....... h:g.o.g.o.g.o....."
                                     " t:............o.oo",
                                 }));
  return score;
}

}  // namespace starbore::music
