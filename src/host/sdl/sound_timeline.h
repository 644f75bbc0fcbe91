// SPDX-License-Identifier: GPL-2.0-or-later
// The speaker's samples on a timeline of the virtual clock, made ahead of a
// device that plays them in its own time: the gate opens and closes at the
// sample of the moment it did, so each tone lasts exactly as long as it did
// on the PC. After a real silence the timeline may slip to keep the
// device's queue near its target, which absorbs the difference between the
// sound card's clock and the host's (and the time a stalled machine lost).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/sdl/tone_synth.h"
#include "pc/clock.h"

namespace host::window {

// Where the samples go: the queue of a device that plays them.
class SampleQueue {
 public:
  virtual void push(const float* samples, std::size_t n) = 0;
  // Samples pushed that the device has not played yet.
  virtual std::size_t queued() const = 0;

 protected:
  ~SampleQueue() = default;
};

class SoundTimeline {
 public:
  // How far ahead of the device the samples are kept, and how far the queue
  // may wander from that before the silent timeline is moved.
  static constexpr int kLeadMs = 40;
  static constexpr int kSlackMs = 15;
  // The timeline slips only after this much silence. The shot's chirp rests
  // about 4 ms between its tones (what a frame leaves after a 10 ms tone),
  // and a slip there would open a hole in it; the quickest shots still
  // leave over 100 ms of silence between two chirps, time enough to slip.
  static constexpr pc::Micros kSlipAfter = 50000;

  // A timeline that starts at virtual time `now` after the lead of silence,
  // so that a tone at `now` plays as soon as it would on an open device.
  SoundTimeline(SampleQueue& queue, int rate, float amplitude, pc::Micros now);

  // The speaker's gate at virtual time `now`: 0 closes it, a divisor opens
  // it at that pitch.
  void gate(pc::Micros now, std::uint16_t divisor);
  // The clock will move from `now` to `t` with the gate as it is: makes the
  // samples up to `t`.
  void fillUntil(pc::Micros now, pc::Micros t);
  void setAmplitude(float amplitude) { synth_.setAmplitude(amplitude); }
  // How long the speaker has been silent at `now`, fully faded (0 while it
  // sounds or fades).
  pc::Micros silentFor(pc::Micros now) const;

 private:
  std::int64_t sampleAt(pc::Micros t) const;
  void renderTo(std::int64_t sample);
  void keepQueue(pc::Micros now);

  SampleQueue& queue_;
  int rate_;
  ToneSynth synth_;
  pc::Micros quietSince_;  // the gate last closed
  // Sample `sampleBase_` belongs to virtual time `virtualBase_`.
  pc::Micros virtualBase_;
  std::int64_t sampleBase_;
  std::int64_t cursor_ = 0;  // samples made so far
  std::vector<float> buffer_;
};

}  // namespace host::window
