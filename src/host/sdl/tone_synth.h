// SPDX-License-Identifier: GPL-2.0-or-later
// The PC speaker's square wave as samples. The speaker's steps are sharp;
// sampled naively the high shot tones fold back as noise, so the wave is
// built from its harmonics below the cut-off only. The gate opens and
// closes on a short raised-cosine ramp instead of a step, so tones start and
// stop without a click.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace host::window {

// Loudness over time. The rise and the fall are mirror images of
// `rampSamples` samples each, and each passes half height exactly half-way:
// measured at half height, a tone lasts exactly as many samples as the gate
// was open.
class Envelope {
 public:
  explicit Envelope(int rampSamples);
  void setOn(bool on) { on_ = on; }
  bool on() const { return on_; }
  // Off and fully faded.
  bool resting() const { return !on_ && level_ == 0; }
  float next();

 private:
  int ramp_;
  int level_ = 0;
  bool on_ = false;
  // Gain at every half step of the level, 0 to ramp.
  std::vector<float> curve_;
};

// A band-limited square wave of amplitude 1: the odd harmonics k of the
// frequency with k * f at or below the cut-off, each 4 / (pi * k).
class SquareOscillator {
 public:
  SquareOscillator(double sampleRate, double cutoffHz);
  void setFrequency(double hz);
  void restart() { phase_ = 0.0; }
  int harmonics() const { return harmonics_; }
  float next();

 private:
  double rate_, cutoff_;
  double step_ = 0.0;   // cycles per sample
  double phase_ = 0.0;  // cycles, 0 to 1
  int harmonics_ = 0;
};

class ToneSynth {
 public:
  ToneSynth(int sampleRate, float amplitude);
  // 0 closes the speaker's gate; any other divisor sounds 1193182 / divisor
  // Hz from the next sample on. A tone that starts from silence starts at
  // the beginning of its cycle; a change of pitch keeps the wave going.
  void setDivisor(std::uint16_t divisor);
  void render(float* out, std::size_t n);
  void setAmplitude(float amplitude) { amplitude_ = amplitude; }
  bool resting() const { return env_.resting(); }
  int sampleRate() const { return rate_; }

 private:
  int rate_;
  float amplitude_;
  Envelope env_;
  SquareOscillator osc_;
};

// Ramp length for a sample rate: half a millisecond, an even count.
int rampSamplesFor(int sampleRate);

}  // namespace host::window
