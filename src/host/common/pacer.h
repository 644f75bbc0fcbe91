// SPDX-License-Identifier: GPL-2.0-or-later
// Ties the virtual clock to the host's steady clock: virtual time t is due
// at base + (t - virtualBase). Deadlines are absolute, so waits add no
// drift however long the game runs. The base moves only when the clock is
// frozen (the window lost focus) or the game fell far behind (the machine
// was suspended, a window was dragged): it resumes where it stood instead
// of racing to catch up.
#pragma once
#include <chrono>

#include "pc/clock.h"

namespace host {

class Pacer {
 public:
  using Clock = std::chrono::steady_clock;
  // Further behind than this, the lost time is let go.
  static constexpr std::chrono::milliseconds kMaxLag{100};

  // Virtual time `t` is due at `now`.
  void anchor(Clock::time_point now, pc::Micros t);
  Clock::time_point due(pc::Micros t) const;

  // The clock stands still from `freeze` to `thaw`.
  void freeze(Clock::time_point now);
  void thaw(Clock::time_point now);
  bool frozen() const { return frozen_; }

  // Called when `t` has been reached at `now`: re-anchors if that is more
  // than kMaxLag late. Returns whether it did.
  bool settle(Clock::time_point now, pc::Micros t);
  // Whether `t` is due at `now`; if it is, settles it there.
  bool reached(Clock::time_point now, pc::Micros t);

 private:
  bool frozen_ = false;
  Clock::time_point base_{};
  pc::Micros virtualBase_ = 0;
  Clock::time_point frozenAt_{};
};

}  // namespace host
