/*
 * Renders short phrases with MakeMusicLoop and checks the decoded samples: length, exact
 * repetition, a smooth loop seam, release tails that wrap round, pitch and beat timing. Times turn
 * into sample indices through kRate, so half a second is kRate / 2. The size assertions come
 * before the indexing because the later reads rely on them.
 */
#include "engine/audio/music_phrase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>

namespace engine {
namespace {

constexpr std::size_t kRate = AudioClip::kSampleRateHz;

// Gives the biggest jump between neighbouring samples, the yardstick for judging the loop seam.
// Fewer than two samples give 0.
float LargestStep(std::span<const float> samples) {
  float largest = 0.0f;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    largest = std::max(largest, std::fabs(samples[i] - samples[i - 1]));
  }
  return largest;
}

TEST(MusicPhrase, PlaceholderIsFourBarsThatRepeatExactly) {
  const MusicPhrase phrase = PlaceholderMusicPhrase();
  EXPECT_DOUBLE_EQ(PhraseSeconds(phrase), 8.0);
  const auto once = MakeMusicLoop("music", phrase);
  const auto thrice = MakeMusicLoop("music", phrase, 3);
  ASSERT_EQ(once->frames(), 8 * kRate);
  ASSERT_EQ(thrice->frames(), 3 * once->frames());
  const std::vector<float> one = once->DecodeSamples();
  const std::vector<float> three = thrice->DecodeSamples();
  for (std::size_t pass = 0; pass < 3; ++pass) {
    // The comparison is exact, not within a tolerance. std::equal reads as many samples from the
    // second range as the first one holds, so the frame count assertion above keeps the last pass,
    // starting at 16 * kRate, within bounds.
    EXPECT_TRUE(std::equal(one.begin(), one.end(),
                           three.begin() + static_cast<std::ptrdiff_t>(pass * 8 * kRate)))
        << "pass " << pass;
  }
  const auto [low, high] = std::minmax_element(one.begin(), one.end());
  EXPECT_GT(*high, 0.1f);
  EXPECT_LT(*low, -0.1f);
  EXPECT_LE(std::max(-*low, *high), 1.0f);
}

TEST(MusicPhrase, LoopPointIsNoRougherThanTheMusic) {
  const auto loop = MakeMusicLoop("music", PlaceholderMusicPhrase());
  const std::vector<float> samples = loop->DecodeSamples();
  // When the clip loops, the last sample is followed by the first, so that jump may be no larger
  // than one already found inside the music.
  EXPECT_LE(std::fabs(samples.back() - samples.front()), LargestStep(samples));
}

TEST(MusicPhrase, ReleaseTailsRunOnIntoTheStartOfTheLoop) {
  MusicPhrase phrase;
  phrase.tempo_bpm = 120.0;
  // Four beats at 120 bpm last 2 s, and the note holds from 1.5 s to 2.0 s. Its 0.4 s release has
  // no room left at the end, so it must wrap to 0.0-0.4 s.
  phrase.melody = {{MusicNote::kRest, 3.0}, {69, 1.0}};  // A4 in the last half second
  phrase.melody_envelope = Adsr{0.01, 0.1, 0.5f, 0.4};
  const auto loop = MakeMusicLoop("tail", phrase);
  const std::vector<float> samples = loop->DecodeSamples();
  ASSERT_EQ(samples.size(), 2 * kRate);

  // The tail fills the first 0.4 s of the rest and joins the end smoothly...
  const float tail_peak = *std::max_element(samples.begin(), samples.begin() + kRate / 5);
  EXPECT_GT(tail_peak, 0.01f);
  EXPECT_LE(std::fabs(samples.back() - samples.front()), LargestStep(samples));
  // ...and the rest of the rest is silent.
  for (std::size_t i = kRate / 2; i < 3 * kRate / 2; ++i)
    ASSERT_EQ(samples[i], 0.0f) << i;
}

TEST(MusicPhrase, NotesSoundAtTheirPitchAndOnTheirBeat) {
  struct Case {
    const char* line;
    int midi_note;
    double frequency_hz;
  };
  for (const Case& c : {Case{"bass", 45, 110.0}, Case{"bass", 33, 55.0}, Case{"melody", 81, 880.0},
                        Case{"melody", 69, 440.0}}) {
    SCOPED_TRACE(testing::Message() << c.line << " note " << c.midi_note);
    MusicPhrase phrase;
    phrase.tempo_bpm = 120.0;
    // A beat is 0.5 s here, so the note sounds from 0.5 s to 1.5 s of a 2 s loop. The other line
    // stays empty.
    const std::vector<MusicNote> notes = {
        {MusicNote::kRest, 1.0}, {c.midi_note, 2.0}, {MusicNote::kRest, 1.0}};
    (std::string(c.line) == "bass" ? phrase.bass : phrase.melody) = notes;
    const auto loop = MakeMusicLoop("note", phrase);
    const std::vector<float> samples = loop->DecodeSamples();
    ASSERT_EQ(samples.size(), 2 * kRate);

    for (std::size_t i = 0; i < kRate / 2; ++i)
      ASSERT_EQ(samples[i], 0.0f) << "before the beat";
    // Looks ten samples past the beat, since the very first sample of a note may still be zero.
    EXPECT_NE(samples[kRate / 2 + 10], 0.0f) << "the note starts on beat two";
    // Count zero crossings over the held half second in the middle of the note.
    std::size_t crossings = 0;
    // The window runs from 0.75 s to 1.25 s. A wave crosses zero twice per cycle, so half a second
    // holds as many crossings as the frequency in hertz: 110 for note 45.
    for (std::size_t i = 3 * kRate / 4 + 1; i < 5 * kRate / 4; ++i) {
      if ((samples[i - 1] < 0.0f) != (samples[i] < 0.0f))
        ++crossings;
    }
    EXPECT_NEAR(static_cast<double>(crossings), c.frequency_hz, 2.0);
  }
}

// A tempo of zero would mean dividing by zero to get a beat's length; the expected answer is a
// length of 0, whatever the number of passes.
TEST(MusicPhrase, EmptyOrTempolessPhraseGivesAnEmptyClip) {
  EXPECT_EQ(MakeMusicLoop("empty", MusicPhrase{})->frames(), 0u);
  MusicPhrase stopped = PlaceholderMusicPhrase();
  stopped.tempo_bpm = 0.0;
  EXPECT_EQ(PhraseSeconds(stopped), 0.0);
  EXPECT_EQ(MakeMusicLoop("stopped", stopped, 4)->frames(), 0u);
}

}  // namespace
}  // namespace engine
