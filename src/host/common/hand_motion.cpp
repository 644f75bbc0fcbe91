// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/common/hand_motion.h"

namespace host {

void moveHand(pc::Mouse& mouse, int dx, int dy) {
  if (dx == 0 && dy == 0) return;
  if (!mouse.visible()) {
    mouse.move(dx, dy);
    return;
  }
  // The driver's horizontal unit is half a game pixel in mode 13h.
  const int x = mouse.x() / 2, y = mouse.y();
  mouse.move(dx, dy);
  mouse.setPosition(2 * (x + dx), y + dy);
}

}  // namespace host
