/*
 * Renders single tones into float buffers and judges them by measurement rather than against
 * stored samples. HeldTone builds the note, AddTone mixes it into a buffer that starts as zeros,
 * and ToneFrames tells how many frames the note occupies. Sign changes stand in for pitch, and
 * sample-to-sample change for brightness. Each test makes its own buffers and instruments, so no
 * state passes between them.
 */
#include "language_sound/music/instrument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace starbore::music {
namespace {

constexpr std::size_t kRate = 48000;

// Compares neighbours within [from, to), so `to` must not exceed the buffer size. Zero counts as
// non-negative, so a silent stretch adds nothing.
std::size_t Crossings(const std::vector<float>& samples, std::size_t from, std::size_t to) {
  std::size_t crossings = 0;
  for (std::size_t i = from + 1; i < to; ++i) {
    if ((samples[i - 1] < 0.0f) != (samples[i] < 0.0f))
      ++crossings;
  }
  return crossings;
}

// RMS of the sample-to-sample change: weighs each partial by its frequency, so it measures
// brightness.
double Roughness(const std::vector<float>& samples, std::size_t from, std::size_t to) {
  double sum = 0.0;
  for (std::size_t i = from + 1; i < to; ++i)
    sum += (samples[i] - samples[i - 1]) * (samples[i] - samples[i - 1]);
  return std::sqrt(sum / static_cast<double>(to - from));
}

Tone HeldTone(std::size_t start, double seconds, double hz) {
  Tone tone;
  tone.start_frame = start;
  // Whole frames, the fraction cut off: 0.5 s gives 24000.
  tone.gate_frames = static_cast<std::size_t>(seconds * kRate);
  tone.frequency_hz = hz;
  return tone;
}

TEST(Instrument, EveryWaveSoundsAtItsPitchInsideItsFrames) {
  for (Wave wave : {Wave::kSine, Wave::kTriangle, Wave::kSaw, Wave::kSquare, Wave::kFm}) {
    SCOPED_TRACE(static_cast<int>(wave));
    Instrument instrument;
    instrument.wave = wave;
    instrument.envelope = {0.01, 0.1, 0.7f, 0.05};
    instrument.fm_index = 0.5f;  // mild: the carrier stays the strongest partial
    std::vector<float> out(kRate);
    const Tone tone = HeldTone(kRate / 10, 0.5, 220.0);
    AddTone(out, instrument, tone);
    // Start 4800 + gate 24000 + release 2400 puts the end at frame 31200, well inside the
    // 48000-frame buffer.
    const std::size_t end = tone.start_frame + ToneFrames(instrument, tone);
    ASSERT_LT(end, out.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
      // The start frame itself must still be zero, because the attack rises from silence there.
      if (i <= tone.start_frame || i >= end) {
        ASSERT_EQ(out[i], 0.0f) << "outside the tone at " << i;
      }
    }
    // Two crossings a cycle over the middle 0.4 s of the held note.
    const double crossings = static_cast<double>(
        Crossings(out, tone.start_frame + kRate / 20, tone.start_frame + 9 * kRate / 20));
    // The window runs from frame 7200 to 26400, clear of attack and release, so 176 crossings are
    // expected.
    EXPECT_NEAR(crossings, 2.0 * 220.0 * 0.4, 3.0);
    EXPECT_LT(std::fabs(out[end - 1]), 0.01f) << "released to silence";
  }
}

TEST(Instrument, VelocityScalesAndTheFilterDarkens) {
  Instrument sine;
  sine.wave = Wave::kSine;
  std::vector<float> loud(kRate / 2), soft(kRate / 2);
  Tone tone = HeldTone(0, 0.3, 330.0);
  AddTone(loud, sine, tone);
  // The expected half rests on the default velocity being 0.8, which HeldTone leaves in place.
  tone.velocity = 0.4f;
  AddTone(soft, sine, tone);
  for (std::size_t i = 0; i < loud.size(); i += 97)
    EXPECT_NEAR(soft[i], loud[i] * 0.5f, 1e-6f);

  Instrument bright;
  bright.wave = Wave::kSaw;
  Instrument dark = bright;
  dark.cutoff_hz = 800.0f;
  std::vector<float> open(kRate / 2), filtered(kRate / 2);
  const Tone note = HeldTone(0, 0.3, 220.0);
  AddTone(open, bright, note);
  AddTone(filtered, dark, note);
  // Frames 4800 to 14400 end with the gate, so the release plays no part in the comparison.
  EXPECT_LT(Roughness(filtered, 4800, 14400), 0.5 * Roughness(open, 4800, 14400));
}

TEST(Instrument, GlideEndsOnItsTargetPitch) {
  Instrument sine;
  sine.wave = Wave::kSine;
  sine.envelope = {0.005, 0.1, 1.0f, 0.02};
  std::vector<float> out(kRate);
  Tone tone = HeldTone(0, 0.8, 200.0);
  tone.end_frequency_hz = 400.0;
  tone.glide_seconds = 0.3;
  AddTone(out, sine, tone);
  // Expects 34 to 50 crossings. A straight rise from 200 to 400 Hz averages about 233 Hz here, or
  // 47 crossings, while starting at the target would give 80.
  EXPECT_NEAR(static_cast<double>(Crossings(out, 0, kRate / 10)), 2.0 * 0.1 * 210.0, 8.0);
  // From 0.4 s to 0.75 s the glide is over and the gate still open, so a steady 400 Hz gives 280
  // crossings.
  EXPECT_NEAR(static_cast<double>(Crossings(out, 2 * kRate / 5, 3 * kRate / 4)), 2.0 * 0.35 * 400.0,
              3.0);
}

TEST(Instrument, ToneFramesCoverTheRelease) {
  Instrument pad;
  pad.envelope.release = 0.5;
  // Gate 48000 plus release 24000; the start frame 123 does not enter into the length.
  EXPECT_EQ(ToneFrames(pad, HeldTone(123, 1.0, 100.0)), kRate + kRate / 2);
  pad.envelope.release = 0.0;  // a release never shorter than half a millisecond
  EXPECT_EQ(ToneFrames(pad, HeldTone(0, 1.0, 100.0)), kRate + 24);
  std::vector<float> tiny(10);
  AddTone(tiny, pad, HeldTone(8, 1.0, 100.0));   // cut at the end of the buffer
  AddTone(tiny, pad, HeldTone(50, 1.0, 100.0));  // starts past it
  for (float s : tiny)
    EXPECT_TRUE(std::isfinite(s));
}

}  // namespace
}  // namespace starbore::music
