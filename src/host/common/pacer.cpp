// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/common/pacer.h"

namespace host {

// Maps virtual time onto the steady clock through a pair of base points that anchor sets together:
// due reads both, thaw shifts only the host's, and settle replaces both once t is over kMaxLag
// late.
void Pacer::anchor(Clock::time_point now, pc::Micros t) {
  base_ = now;
  virtualBase_ = t;
}

Pacer::Clock::time_point Pacer::due(pc::Micros t) const {
  const auto ahead = std::chrono::microseconds(static_cast<std::int64_t>(t - virtualBase_));
  return base_ + std::chrono::duration_cast<Clock::duration>(ahead);
}

void Pacer::freeze(Clock::time_point now) {
  if (frozen_) return;
  frozen_ = true;
  frozenAt_ = now;
}

void Pacer::thaw(Clock::time_point now) {
  if (!frozen_) return;
  frozen_ = false;
  // Frozen at 10 s and thawed at 13 s, each deadline moves 3 s later.
  if (now > frozenAt_) base_ += now - frozenAt_;
}

bool Pacer::reached(Clock::time_point now, pc::Micros t) {
  if (now < due(t)) return false;
  settle(now, t);
  return true;
}

bool Pacer::settle(Clock::time_point now, pc::Micros t) {
  if (now - due(t) <= kMaxLag) return false;
  anchor(now, t);
  return true;
}

}  // namespace host
