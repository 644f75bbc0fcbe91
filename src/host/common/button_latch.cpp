// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/common/button_latch.h"

namespace host {

void ButtonLatch::press(int bit, bool down) {
  if (bit < 0 || bit >= kButtons) return;
  buttons_[bit].queue.push_back(down);
}

void ButtonLatch::releaseHeld(const pc::Mouse& mouse) {
  for (int bit = 0; bit < kButtons; ++bit) {
    // This release queues behind earlier changes; should the real one arrive too, deliver drops
    // the repeat as no change.
    if (mouse.buttons() & (1u << bit)) press(bit, false);
  }
}

}  // namespace host
