// SPDX-License-Identifier: GPL-2.0-or-later
// Mouse buttons on their way to the driver. The game looks at the buttons
// only when it polls, every frame in play and every fourth frame in the
// title menu, so a quick tap (a touchpad's, or a test tool's, whose press
// and release come together) could fall between two looks. Each button
// therefore keeps every state it takes for a minimum time of the virtual
// clock before the next change of it goes through.
#pragma once
#include <array>
#include <cstdint>
#include <deque>

#include "pc/clock.h"
#include "pc/mouse.h"

namespace host {

class ButtonLatch {
 public:
  static constexpr int kButtons = 3;  // left, right, middle: driver bits 0 to 2
  // Port: a DOS mouse click lasted as long as a hand held it; here every
  // click lasts at least five retraces, longer than the title menu's four
  // between looks.
  static constexpr pc::Micros kMinHold = pc::retraceStart(5);

  // A change from the host, in the order it happened.
  void press(int bit, bool down);
  // The game froze (a window or a page that lost the focus, a pause): a
  // button held then may never report its release, so each that the
  // driver holds is let go, after its minimum time like any change.
  void releaseHeld(const pc::Mouse& mouse);
  // Applies the changes due by virtual time `now`; `apply(bit, down)`
  // receives each change that goes through.
  template <typename Apply>
  void deliver(pc::Micros now, Apply&& apply) {
    for (int b = 0; b < kButtons; ++b) {
      Button& s = buttons_[b];
      while (!s.queue.empty() && (!s.changed || now - s.since >= kMinHold)) {
        const bool down = s.queue.front();
        s.queue.pop_front();
        if (down == s.down) continue;
        s.down = down;
        s.since = now;
        s.changed = true;
        apply(b, down);
      }
    }
  }

 private:
  struct Button {
    bool down = false;
    bool changed = false;  // has changed at all: the first change goes at once
    pc::Micros since = 0;
    std::deque<bool> queue;
  };
  std::array<Button, kButtons> buttons_{};
};

}  // namespace host
