// SPDX-License-Identifier: GPL-2.0-or-later
// What a gamepad says at one moment, in the standard layout both front ends
// read (SDL's game controller, the browser's standard gamepad): the left
// stick, the d-pad, the face buttons A and B, the triggers, Start and Back.
#pragma once

namespace host {

struct PadState {
  int pads = 0;                       // how many are in: their buttons and sticks are taken as one
  double stickX = 0.0, stickY = 0.0;  // -1 to 1, right and down positive
  bool up = false, down = false, left = false, right = false;
  bool a = false, b = false, start = false, back = false;
  double leftTrigger = 0.0, rightTrigger = 0.0;  // 0 to 1
};

}  // namespace host
