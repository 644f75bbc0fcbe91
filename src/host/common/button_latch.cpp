// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/common/button_latch.h"

namespace host {

void ButtonLatch::press(int bit, bool down) {
  if (bit < 0 || bit >= kButtons) return;
  buttons_[bit].queue.push_back(down);
}

}  // namespace host
