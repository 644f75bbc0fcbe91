// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/sound_timeline.h"

#include <cstdlib>

namespace host::window {

SoundTimeline::SoundTimeline(SampleQueue& queue, int rate, float amplitude, pc::Micros now)
    : queue_(queue),
      rate_(rate),
      synth_(rate, amplitude),
      quietSince_(now),
      virtualBase_(now),
      sampleBase_(static_cast<std::int64_t>(rate) * kLeadMs / 1000) {
  renderTo(sampleBase_);
}

pc::Micros SoundTimeline::silentFor(pc::Micros now) const {
  return synth_.resting() && now > quietSince_ ? now - quietSince_ : 0;
}

std::int64_t SoundTimeline::sampleAt(pc::Micros t) const {
  const auto since = static_cast<std::int64_t>(t - virtualBase_);
  return sampleBase_ + since * rate_ / 1000000;
}

void SoundTimeline::renderTo(std::int64_t sample) {
  if (sample <= cursor_) return;
  const auto n = static_cast<std::size_t>(sample - cursor_);
  buffer_.resize(n);
  synth_.render(buffer_.data(), n);
  queue_.push(buffer_.data(), n);
  cursor_ = sample;
}

void SoundTimeline::keepQueue(pc::Micros now) {
  // Late frames shorten the queue for a while, and the game catches up; a
  // rest between tones must keep its length through that.
  if (silentFor(now) < kSlipAfter) return;
  const auto queued = static_cast<std::int64_t>(queue_.queued());
  const std::int64_t shift = static_cast<std::int64_t>(rate_) * kLeadMs / 1000 - queued;
  if (std::abs(shift) > static_cast<std::int64_t>(rate_) * kSlackMs / 1000) sampleBase_ += shift;
}

void SoundTimeline::gate(pc::Micros now, std::uint16_t divisor) {
  if (divisor == 0) quietSince_ = now;
  renderTo(sampleAt(now));
  // Samples already made lie past this moment when the timeline was held
  // back to shorten the queue: the gate changes at the first free sample,
  // and the timeline follows, so the tone still gets its whole length.
  if (const std::int64_t behind = cursor_ - sampleAt(now); behind > 0) sampleBase_ += behind;
  synth_.setDivisor(divisor);
}

void SoundTimeline::fillUntil(pc::Micros now, pc::Micros t) {
  renderTo(sampleAt(now));
  keepQueue(now);
  renderTo(sampleAt(t));
}

}  // namespace host::window
