// SPDX-License-Identifier: GPL-2.0-or-later
// A pointer that reports where it is rather than how far it moved.
// Port: a DOS mouse only counted motion. A tablet, a virtual machine's
// mouse integration, a remote desktop or a pen sends places instead, which
// a window that takes only motion never hears of; the change from one place
// to the next is counted as motion, in the same window pixels and so at the
// same ratio as a mouse's.
#pragma once

namespace host {

struct Motion {
  int dx = 0;
  int dy = 0;
};

// A place in the window's pixels.
struct Place {
  int x = 0;
  int y = 0;
};

class PointerTrail {
 public:
  // A mouse moved: the pointer's next move is its doing.
  void relativeMotion() { relativeSince_ = true; }
  // The pointer moved, by whatever moved it.
  void pointerMoved();
  // Whether a move that no mouse explains waits for the pointer's place.
  bool wantsPlace() const { return pending_; }
  // The pointer is at `at`: the motion from the last place known (none
  // when no place is known, as after a mouse moved it).
  Motion place(Place at);
  // Nothing known any more (the window lost the pointer or got it back).
  void forget();

 private:
  bool known_ = false;
  Place last_;
  bool relativeSince_ = false;
  bool pending_ = false;
};

}  // namespace host
