// SPDX-License-Identifier: GPL-2.0-or-later
// The virtual clock of the PC: whole microseconds since power-on.
//
// The VGA in mode 13h draws 449 lines of 800 dots at 25.175 MHz, so retrace F
// starts at floor(F * 800 * 449 * 1e6 / 25175000) us (about 70.086 Hz) and
// lasts kRetraceLength us. Frame F is the moment retrace F starts.
#pragma once
#include <cstdint>

namespace pc {

using Micros = std::uint64_t;
using Frame = std::uint64_t;

inline constexpr Micros kRetraceLength = 64;

// 800 * 449 * 1e6 / 25175000 reduced to 14368000 / 1007.
inline constexpr Micros retraceStart(Frame f) { return f * 14368000ULL / 1007ULL; }

// The last frame whose retrace has started at or before t.
inline constexpr Frame frameAt(Micros t) {
  Frame f = t * 1007ULL / 14368000ULL;
  while (retraceStart(f + 1) <= t) ++f;
  while (f > 0 && retraceStart(f) > t) --f;
  return f;
}

inline constexpr bool inRetrace(Micros t) { return t - retraceStart(frameAt(t)) < kRetraceLength; }

// The next retrace edge (start or end) strictly after t.
inline constexpr Micros nextRetraceEdge(Micros t) {
  const Frame f = frameAt(t);
  const Micros end = retraceStart(f) + kRetraceLength;
  return t < end ? end : retraceStart(f + 1);
}

}  // namespace pc
