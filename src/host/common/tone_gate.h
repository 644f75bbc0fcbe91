// SPDX-License-Identifier: GPL-2.0-or-later
// The speaker as the window's and the page's sound follow it: a gate that
// opens at a divisor (the PC's toneStart, also for a new pitch with the
// gate open) and closes with divisor 0, each at a moment of the virtual
// clock.
#pragma once
#include <cstdint>

#include "pc/machine.h"

namespace host {

// The PC reports a finished tone: `gate(at, 0)` closes the gate now, unless
// the speaker still sounds. A tone also ends when the pitch changes with
// the gate open; the next one then starts at once, through toneStart.
template <typename Gate>
void gateAfterTone(const pc::Machine& pc, Gate&& gate) {
  if (!pc.speaker.sounding()) gate(pc.now(), std::uint16_t{0});
}

}  // namespace host
