// SPDX-License-Identifier: GPL-2.0-or-later
// What a gamepad says at one moment, in the standard layout both front ends
// read (SDL's game controller, the browser's standard gamepad): the left
// stick, the d-pad, the face buttons A and B, the triggers, Start and Back.
#pragma once
#include <algorithm>
#include <cmath>

namespace host {

struct PadState {
  int pads = 0;                       // how many are in: their buttons and sticks are taken as one
  double stickX = 0.0, stickY = 0.0;  // -1 to 1, right and down positive
  bool up = false, down = false, left = false, right = false;
  bool a = false, b = false, start = false, back = false;
  double leftTrigger = 0.0, rightTrigger = 0.0;  // 0 to 1
};

// One pad's reading added to the pads taken as one: any pad's button holds,
// the stick pushed furthest steers, the trigger pulled furthest counts.
inline void addPad(PadState& all, const PadState& one) {
  if (all.pads == 0 || std::hypot(one.stickX, one.stickY) > std::hypot(all.stickX, all.stickY)) {
    all.stickX = one.stickX;
    all.stickY = one.stickY;
  }
  all.pads += 1;
  all.up = all.up || one.up;
  all.down = all.down || one.down;
  all.left = all.left || one.left;
  all.right = all.right || one.right;
  all.a = all.a || one.a;
  all.b = all.b || one.b;
  all.start = all.start || one.start;
  all.back = all.back || one.back;
  all.leftTrigger = std::max(all.leftTrigger, one.leftTrigger);
  all.rightTrigger = std::max(all.rightTrigger, one.rightTrigger);
}

}  // namespace host
