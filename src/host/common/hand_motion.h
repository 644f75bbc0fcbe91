// SPDX-License-Identifier: GPL-2.0-or-later
// The player's hand, in whole mickeys, into the mouse driver, the same for
// every front end that has a real mouse.
#pragma once
#include "pc/mouse.h"

namespace host {

// The motion counters always get the mickeys. Port: the game's sensitivity
// slows the driver's cursor to a fifth of the hand, which feels stuck in a
// window; while the cursor is shown it follows the hand one game pixel per
// mickey instead, as the ship does.
void moveHand(pc::Mouse& mouse, int dx, int dy);

}  // namespace host
