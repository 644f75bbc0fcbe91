// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/common/pointer_trail.h"

namespace host {

void PointerTrail::pointerMoved() {
  if (!relativeSince_) {
    pending_ = true;
    return;
  }
  // The mouse's motion is counted already; where it left the pointer (held
  // at the window's edge, perhaps) is not worth asking for each move.
  relativeSince_ = false;
  known_ = false;
}

Motion PointerTrail::place(Place at) {
  pending_ = false;
  const Motion m = known_ ? Motion{at.x - last_.x, at.y - last_.y} : Motion{};
  known_ = true;
  last_ = at;
  return m;
}

void PointerTrail::forget() {
  known_ = false;
  relativeSince_ = false;
  pending_ = false;
}

}  // namespace host
