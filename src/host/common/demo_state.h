// SPDX-License-Identifier: GPL-2.0-or-later
// The state of a run that a demo checks its replay against: the game's
// variables, the display window, the colour table and the video mode.
#pragma once
#include <array>
#include <cstdint>

#include "base/game_state.h"
#include "pc/machine.h"

namespace host {

std::uint64_t stateHash(const pc::Machine& pc);

// The same state kept for hashing later: a recording keeps it as every call
// of the PC to the front end begins, since the run may end inside that call,
// after the front end has changed the screen.
class StateSnapshot {
 public:
  void take(const pc::Machine& pc);
  std::uint64_t hash() const;

 private:
  GameState game_;
  std::array<char, 11> scoreText_{}, timeText_{};
  std::array<std::uint8_t, pc::kWindowSize> window_{};
  std::array<std::uint8_t, 256 * 3 + 1> colours_{};  // then the video mode
};

}  // namespace host
