// SPDX-License-Identifier: GPL-2.0-or-later
// The speaker's samples: pitch, exact length, no aliasing, no clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "host/sdl/tone_synth.h"
#include "window/tone_analysis.h"

namespace {

using host::window::Envelope;
using host::window::ToneSynth;

constexpr int kRate = 48000;
constexpr float kAmp = 0.5f;

std::vector<float> render(ToneSynth& s, std::size_t n) {
  std::vector<float> out(n);
  s.render(out.data(), n);
  return out;
}

void append(std::vector<float>& to, const std::vector<float>& more) { to.insert(to.end(), more.begin(), more.end()); }

// Power of the signal at one frequency (Goertzel over a Hann window, so
// that strong neighbours do not leak in).
double powerAt(const std::vector<float>& x, double hz) {
  const double w = 2.0 * std::numbers::pi * hz / kRate;
  const double n = static_cast<double>(x.size());
  double s1 = 0, s2 = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / n);
    const double s = hann * x[i] + 2.0 * std::cos(w) * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  return (s1 * s1 + s2 * s2 - 2.0 * std::cos(w) * s1 * s2) / (n * n);
}

TEST(SdlToneSynth, EnvelopeIsAtHalfHeightForExactlyTheOpenSamples) {
  const int ramp = host::window::rampSamplesFor(kRate);
  EXPECT_EQ(ramp, 24);
  for (const int open : {24, 25, 100, 480, 9593}) {
    Envelope e(ramp);
    std::vector<float> g;
    e.setOn(true);
    g.reserve(open);
    for (int i = 0; i < open; ++i) g.push_back(e.next());
    e.setOn(false);
    for (int i = 0; i < 3 * ramp; ++i) g.push_back(e.next());
    int half = 0;
    for (float v : g) half += v >= 0.5f ? 1 : 0;
    EXPECT_EQ(half, open);
    EXPECT_TRUE(e.resting());
    EXPECT_EQ(g.back(), 0.0f);
  }
}

TEST(SdlToneSynth, EnvelopeRisesAndFallsAsMirrorImages) {
  const int ramp = 24;
  Envelope e(ramp);
  e.setOn(true);
  std::vector<float> rise, fall;
  for (int i = 0; i < ramp; ++i) rise.push_back(e.next());
  for (int i = 0; i < 10; ++i) EXPECT_EQ(e.next(), 1.0f);
  e.setOn(false);
  for (int i = 0; i < ramp; ++i) fall.push_back(e.next());
  for (int i = 0; i < ramp; ++i) {
    EXPECT_FLOAT_EQ(rise[i], fall[ramp - 1 - i]);
    if (i > 0) {
      EXPECT_GT(rise[i], rise[i - 1]);
    }
  }
  EXPECT_LT(rise.front(), 0.01f);
}

TEST(SdlToneSynth, PitchIsTheTimerClockOverTheDivisor) {
  for (const int divisor : {6818, 1200, 800, 400}) {
    ToneSynth s(kRate, kAmp);
    s.setDivisor(static_cast<std::uint16_t>(divisor));
    const auto x = render(s, kRate / 5);
    const double expected = 1193182.0 / divisor;
    const auto tones = window_test::findTones(x, kRate);
    ASSERT_EQ(tones.size(), 1u) << divisor;
    EXPECT_NEAR(tones[0].frequency, expected, expected * 0.001) << divisor;
  }
}

// A change of volume scales the tone that is sounding, from the next sample.
TEST(SdlToneSynth, AmplitudeChangesTheToneUnderWay) {
  ToneSynth loud(kRate, kAmp), quiet(kRate, kAmp);
  loud.setDivisor(1000);
  quiet.setDivisor(1000);
  const auto a = render(loud, 2000), b = render(quiet, 2000);
  EXPECT_EQ(a, b);
  quiet.setAmplitude(kAmp / 4);
  const auto x = render(loud, 2000), y = render(quiet, 2000);
  double peak = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    EXPECT_NEAR(y[i], x[i] / 4, 1e-6) << i;
    peak = std::max(peak, static_cast<double>(std::abs(x[i])));
  }
  EXPECT_GT(peak, kAmp / 2);
}

TEST(SdlToneSynth, HighTonesDoNotFoldBackBelowTheCutOff) {
  // At 2983 Hz the 11th harmonic (32.8 kHz) and the 9th (26.8 kHz) would
  // fold back to 15.2 kHz and 21.2 kHz in a naively sampled square wave.
  ToneSynth s(kRate, kAmp);
  s.setDivisor(400);
  render(s, 1000);  // past the rise
  const auto x = render(s, kRate / 2);
  const double f = 1193182.0 / 400;
  const double fundamental = powerAt(x, f);
  EXPECT_GT(powerAt(x, 3 * f), fundamental / 20);  // the wave is still square
  for (const double alias : {kRate - 11 * f, kRate - 9 * f, 13 * f - kRate}) {
    EXPECT_LT(powerAt(x, alias), fundamental * 1e-5) << alias;
  }
}

TEST(SdlToneSynth, ToneSoundsFromItsStartAndIsSilentAfterItsFall) {
  const int ramp = host::window::rampSamplesFor(kRate);
  ToneSynth s(kRate, kAmp);
  std::vector<float> x = render(s, 300);
  s.setDivisor(1200);
  append(x, render(s, 480));
  s.setDivisor(0);
  append(x, render(s, 600));
  for (int i = 0; i < 300; ++i) ASSERT_EQ(x[i], 0.0f) << i;
  // The cycle begins at its rising edge, and the next samples sound.
  EXPECT_NE(x[301], 0.0f);
  bool fell = false;
  for (int i = 780; i < 780 + ramp; ++i) fell |= x[i] != 0.0f;
  EXPECT_TRUE(fell) << "the tone was cut, not faded";
  for (std::size_t i = 780 + ramp; i < x.size(); ++i) ASSERT_EQ(x[i], 0.0f) << i;
  EXPECT_TRUE(s.resting());

  const auto tones = window_test::findTones(x, kRate);
  ASSERT_EQ(tones.size(), 1u);
  EXPECT_NEAR(tones[0].length * kRate, 480, 3);
  // Half height comes half-way up the rise, and as far into the fall.
  EXPECT_NEAR(tones[0].start * kRate, 300 + ramp / 2.0, 3);
}

TEST(SdlToneSynth, ToneStartsAndStopsWithoutAStep) {
  // At the highest shot tone a hard start reaches full level within a
  // couple of samples; the ramp keeps the first quarter of it low.
  const int ramp = host::window::rampSamplesFor(kRate);
  ToneSynth s(kRate, kAmp);
  s.setDivisor(400);
  const auto x = render(s, 480);
  s.setDivisor(0);
  const auto tail = render(s, ramp);
  for (int i = 0; i < ramp / 4; ++i) {
    EXPECT_LT(std::abs(x[i]), 0.2f * kAmp) << i;
    EXPECT_LT(std::abs(tail[ramp - 1 - i]), 0.2f * kAmp) << i;
  }
  float loudest = 0;
  for (float v : x) loudest = std::max(loudest, std::abs(v));
  EXPECT_GT(loudest, 0.9f * kAmp);
  EXPECT_LT(loudest, 1.25f * kAmp);
}

TEST(SdlToneSynth, ChangeOfPitchKeepsTheWaveGoing) {
  ToneSynth s(kRate, kAmp);
  s.setDivisor(1200);
  std::vector<float> x = render(s, 1000);
  s.setDivisor(1000);
  append(x, render(s, 1000));
  std::vector<double> rising;
  for (std::size_t n = 1; n < x.size(); ++n) {
    if (x[n - 1] < 0 && x[n] >= 0) rising.push_back(static_cast<double>(n));
  }
  const double longPeriod = kRate * 1200 / 1193182.0, shortPeriod = kRate * 1000 / 1193182.0;
  for (std::size_t i = 1; i < rising.size(); ++i) {
    const double period = rising[i] - rising[i - 1];
    EXPECT_GE(period, shortPeriod - 1.0) << "at sample " << rising[i];
    EXPECT_LE(period, longPeriod + 1.0) << "at sample " << rising[i];
  }
}

}  // namespace
