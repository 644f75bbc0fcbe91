// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/tone_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "pc/speaker.h"

namespace host::window {

namespace {
constexpr double kRampSeconds = 0.0005;
// Harmonics stop a little short of half the sample rate, and at the top of
// hearing.
constexpr double kCutoffShare = 0.45;
constexpr double kCutoffCeiling = 20000.0;
}  // namespace

int rampSamplesFor(int sampleRate) {
  // Halved, rounded and doubled to stay even: 44100 Hz gives 11.025, then 11, then 22 samples.
  const int n = static_cast<int>(std::lround(sampleRate * kRampSeconds / 2.0)) * 2;
  return std::max(n, 2);
}

// ramp_ must stay declared before curve_, whose size uses it; a ramp of 24 gives 49 gains, with
// 0.5 at index 24.
Envelope::Envelope(int rampSamples) : ramp_(std::max(rampSamples, 1)), curve_(2 * ramp_ + 1) {
  for (int i = 0; i <= 2 * ramp_; ++i) {
    curve_[i] = static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * i / (2.0 * ramp_)));
  }
}

float Envelope::next() {
  const int before = level_;
  if (on_ && level_ < ramp_) ++level_;
  if (!on_ && level_ > 0) --level_;
  // A sample that moves the level takes the gain half-way between.
  return curve_[before + level_];
}

SquareOscillator::SquareOscillator(double sampleRate, double cutoffHz) : rate_(sampleRate), cutoff_(cutoffHz) {}

void SquareOscillator::setFrequency(double hz) {
  step_ = hz / rate_;
  // Counts the odd harmonics: 20000 / 3000 floors to 6, and 7 / 2 gives 3, for k = 1, 3 and 5. A
  // tone above the cut-off gets none and is silent.
  harmonics_ = hz > 0.0 ? static_cast<int>((std::floor(cutoff_ / hz) + 1.0) / 2.0) : 0;
}

float SquareOscillator::next() {
  const double theta = 2.0 * std::numbers::pi * phase_;
  const double c1 = std::cos(theta), s1 = std::sin(theta);
  // Turn by 2 theta from one odd harmonic to the next.
  const double c2 = c1 * c1 - s1 * s1, s2 = 2.0 * s1 * c1;
  double ck = c1, sk = s1, sum = 0.0;
  for (int i = 0; i < harmonics_; ++i) {
    sum += sk / (2 * i + 1);
    const double c = ck * c2 - sk * s2;
    sk = sk * c2 + ck * s2;
    ck = c;
  }
  phase_ += step_;
  phase_ -= std::floor(phase_);
  return static_cast<float>(4.0 / std::numbers::pi * sum);
}

ToneSynth::ToneSynth(int sampleRate, float amplitude)
    : rate_(sampleRate),
      amplitude_(amplitude),
      env_(rampSamplesFor(sampleRate)),
      osc_(sampleRate, std::min(kCutoffShare * sampleRate, kCutoffCeiling)) {}

void ToneSynth::setDivisor(std::uint16_t divisor) {
  if (divisor == 0) {
    env_.setOn(false);
    return;
  }
  // Asked before setOn(true), after which the envelope no longer rests; a tone that comes during a
  // fade keeps its phase.
  if (env_.resting()) osc_.restart();
  osc_.setFrequency(pc::kTimerClockHz / divisor);
  env_.setOn(true);
}

void ToneSynth::render(float* out, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    if (env_.resting()) {
      // Nothing in this loop can open the gate, so once at rest the remaining samples are silence.
      std::fill(out + i, out + n, 0.0f);
      return;
    }
    const float gain = env_.next();
    out[i] = amplitude_ * gain * osc_.next();
  }
}

}  // namespace host::window
