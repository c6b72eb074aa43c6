#include "language_sound/music/score_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "language_sound/music/game_scores.h"
#include "language_sound/music/score_parts.h"

namespace starbore::music {
namespace {

constexpr std::size_t kRate = 48000;
// One step of the 16-bit samples a clip stores.
constexpr float kStep = 1.0f / engine::AudioClip::kFullScale;

Instrument Ringing() {
  Instrument i;
  i.wave = Wave::kTriangle;
  i.envelope = {0.01, 0.2, 0.6f, 0.8};  // a long release, to cross the loop point
  return i;
}

// 120 bpm, so a beat is 24000 frames; two bars of melody over a groove.
Score TwoBars(std::string melody_arrangement = "ab", std::string drum_arrangement = "aa") {
  Score score;
  score.name = "test";
  score.tempo_bpm = 120.0;
  score.parts.push_back(MelodyPart({"melody", 1.0f, 1, melody_arrangement}, Ringing(),
                                   {"a4:4 c5 e5 a5", "g4:2 r:4 b4:4"}));
  score.parts.push_back(DrumPart({"drums", 1.0f, 1, drum_arrangement},
                                 {"k:x...x... h:..x...x.", "k:x...x... h:..x...x."}));
  return score;
}

// One ear of a rendered clip, so sample indices are frames.
std::vector<float> Ear(const engine::AudioClip& clip, std::size_t ear) {
  const std::vector<float> both = clip.DecodeSamples();
  std::vector<float> one;
  for (std::size_t i = ear; i < both.size(); i += 2)
    one.push_back(both[i]);
  return one;
}

Score Doubled(Score score) {
  for (Part& part : score.parts)
    part.arrangement += part.arrangement;
  return score;
}

TEST(ScoreRenderer, LengthComesFromTheArrangementAndTempo) {
  const Score score = TwoBars();
  EXPECT_EQ(ScoreBars(score), 2);
  EXPECT_DOUBLE_EQ(ScoreSeconds(score), 4.0);
  EXPECT_EQ(RenderScore(score)->frames(), 4 * kRate);
  EXPECT_EQ(RenderScore(Score{})->frames(), 0u);

  Score uneven = TwoBars("abab");
  EXPECT_THROW(ScoreBars(uneven), std::invalid_argument);
  Score missing = TwoBars("ac");
  EXPECT_THROW(RenderScore(missing), std::invalid_argument);
  EXPECT_THROW(MelodyPart({"short", 1.0f, 1, "a"}, Ringing(), {"a4:2"}), std::invalid_argument);
}

TEST(ScoreRenderer, TheLoopJoinsAsIfPlayedRoundAgain) {
  // Played twice in a row, the second pass hears the first pass's tails exactly where one pass
  // hears its own tails wrapped to its start.
  const Score score = TwoBars();
  const auto once = RenderScore(score);
  const auto twice = RenderScore(Doubled(score));
  ASSERT_EQ(twice->frames(), 2 * once->frames());
  const auto a = once->DecodeSamples();
  const auto b = twice->DecodeSamples();
  float worst = 0.0f;
  for (std::size_t i = 0; i < b.size(); ++i)
    worst = std::max(worst, std::fabs(b[i] - a[i % a.size()]));
  EXPECT_LE(worst, kStep);
  // The tail of the last note does reach into the start.
  Score quiet_start = score;
  quiet_start.parts.pop_back();
  quiet_start.parts[0].arrangement = "-b";
  const auto tail = RenderScore(quiet_start);
  EXPECT_GT(std::fabs(Ear(*tail, 0)[kRate / 10]), 1e-3f);
}

// Four bars of a busy one-bar groove; `arrangement` picks among four identical copies of it.
Score Groove(std::string arrangement) {
  Score score;
  score.tempo_bpm = 120.0;
  constexpr std::string_view kGroove = "k:x.x.x.x. h:xxxxxxxx";
  score.parts.push_back(
      DrumPart({"drums", 1.0f, 1, std::move(arrangement)}, {kGroove, kGroove, kGroove, kGroove}));
  return score;
}

std::size_t FirstSound(std::span<const float> samples) {
  return static_cast<std::size_t>(
      std::find_if(samples.begin(), samples.end(), [](float s) { return s != 0.0f; }) -
      samples.begin());
}

Instrument Short() {
  Instrument i;
  i.wave = Wave::kTriangle;
  i.envelope = {0.01, 0.1, 0.5f, 0.05};
  return i;
}

TEST(ScoreRenderer, PatternsPlayInTheirSlotsHoweverTheyRepeat) {
  // 'aaaa' repeats one groove; 'abcd' plays four identical grooves. Both must sound the same.
  const auto repeated = RenderScore(Groove("aaaa"));
  const auto four = RenderScore(Groove("abcd"));
  const auto a = repeated->DecodeSamples();
  const auto b = four->DecodeSamples();
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i)
    ASSERT_NEAR(a[i], b[i], kStep) << i;
  // A bar is two seconds. Past the first bar's ringing, the second bar is silent, and the
  // third plays from its first frames.
  const auto with_rest = RenderScore(Groove("a-aa"));
  const auto rest = Ear(*with_rest, 0);
  for (std::size_t i = 2 * kRate + kRate / 2; i < 4 * kRate; ++i)
    ASSERT_EQ(rest[i], 0.0f) << i;
  EXPECT_LT(FirstSound(std::span(rest).subspan(4 * kRate)), 10u);

  // One note on the third beat of the second bar: silence until then.
  Score late;
  late.tempo_bpm = 120.0;
  late.parts.push_back(MelodyPart({"late", 1.0f, 1, "-a"}, Short(), {"r:2 g4:8 r:8 r:4"}));
  EXPECT_EQ(FirstSound(Ear(*RenderScore(late), 0)),
            6 * 24000u + 1);  // the attack starts at 0
}

TEST(ScoreRenderer, SwingDelaysOffBeatEighths) {
  Score score;
  score.tempo_bpm = 120.0;
  score.swing = 1.0 / 3.0;
  score.parts.push_back(MelodyPart({"offbeat", 1.0f, 1, "a"}, Short(), {"r:8 a4:8 r:2."}));
  EXPECT_EQ(FirstSound(Ear(*RenderScore(score), 0)), 16000u + 1);  // two thirds of a beat
}

TEST(ScoreRenderer, EachPartSoundsFromItsPlaceAcrossTheField) {
  auto energy = [](std::span<const float> s) {
    double sum = 0.0;
    for (float x : s)
      sum += static_cast<double>(x) * x;
    return sum;
  };
  struct Case {
    float melody_pan;
    double left_over_right;  // the melody's energy in the left ear over the right
  };
  // Constant power: (1 - pan) / (1 + pan).
  for (const Case& c : {Case{0.0f, 1.0}, Case{-0.5f, 3.0}, Case{0.5f, 1.0 / 3.0}}) {
    Score score = TwoBars();
    score.parts.pop_back();
    score.parts[0] = At(c.melody_pan, score.parts[0]);
    const auto clip = RenderScore(score);
    ASSERT_EQ(clip->channels(), 2);
    EXPECT_NEAR(energy(Ear(*clip, 0)) / energy(Ear(*clip, 1)), c.left_over_right, 0.01)
        << c.melody_pan;
  }
  // Hard left leaves the right ear silent, while the drums in the middle reach both.
  Score score = TwoBars();
  score.parts[0] = At(-1.0f, score.parts[0]);
  score.parts.pop_back();
  EXPECT_EQ(energy(Ear(*RenderScore(score), 1)), 0.0);
  score = TwoBars();
  score.parts[0] = At(-1.0f, score.parts[0]);
  const auto both = RenderScore(score);
  EXPECT_GT(energy(Ear(*both, 1)), 0.0);
  EXPECT_GT(energy(Ear(*both, 0)), energy(Ear(*both, 1)));
}

TEST(ScoreRenderer, MixIsScaledToItsLoudnessWithinThePeakLimit) {
  Score score = TwoBars();
  score.loudness_rms = 0.1f;
  auto rms_and_peak = [](std::span<const float> s) {
    double energy = 0.0;
    float peak = 0.0f;
    for (float x : s) {
      energy += static_cast<double>(x) * x;
      peak = std::max(peak, std::fabs(x));
    }
    return std::pair(std::sqrt(energy / static_cast<double>(s.size())), peak);
  };
  const auto [rms, peak] = rms_and_peak(RenderScore(score)->DecodeSamples());
  EXPECT_NEAR(rms, 0.1, 1e-4);
  // A stored gain is played as stored, whatever the loudness asks for.
  Score stored = score;
  stored.mix_gain = 0.5f * MeasureScoreGain(score);
  EXPECT_NEAR(rms_and_peak(RenderScore(stored)->DecodeSamples()).first, 0.05, 1e-4);
  score.loudness_rms = 0.9f;  // far too loud: the peak limit wins
  const auto [loud_rms, loud_peak] = rms_and_peak(RenderScore(score)->DecodeSamples());
  EXPECT_NEAR(loud_peak, score.peak_limit, kStep);
  EXPECT_LT(loud_rms, 0.9);
}

// Blocks read as the piece plays hold the same floats as the whole piece, at any block size,
// across the loop point and after a seek, for a test piece and for the game's menu track, whose
// pads ring on far past its loop point.
TEST(ScoreRenderer, BlocksEqualTheWholePieceAcrossTheLoop) {
  for (const Score& score : {TwoBars(), MenuScore()}) {
    SCOPED_TRACE(score.name);
    const std::vector<float> whole = RenderScoreSamples(score);
    ScoreStream stream(score);
    const std::size_t frames = stream.frames();
    ASSERT_EQ(whole.size(), 2 * frames);
    engine::AudioStream::Reader* reader = stream.Acquire();
    ASSERT_NE(reader, nullptr);
    for (const std::size_t block : {std::size_t{256}, std::size_t{4099}}) {
      std::vector<float> out(2 * block);
      // From the start, from the middle, and from just before the end round past the loop point.
      for (const std::size_t from : {std::size_t{0}, frames / 2 + 123, frames - block / 3}) {
        reader->Seek(from);
        for (std::size_t at = from; at < from + 3 * block; at += block) {
          reader->Read(out.data(), block);
          for (std::size_t i = 0; i < block; ++i) {
            const std::size_t frame = (at + i) % frames;
            ASSERT_EQ(out[2 * i], whole[2 * frame]) << frame;
            ASSERT_EQ(out[2 * i + 1], whole[2 * frame + 1]) << frame;
          }
        }
      }
    }
    stream.Release(reader);
  }
}

}  // namespace
}  // namespace starbore::music
