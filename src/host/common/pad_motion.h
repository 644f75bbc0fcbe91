// SPDX-License-Identifier: GPL-2.0-or-later
// The pad's left stick and d-pad as mouse motion: so many mickeys every
// retrace, which the ship and the menu's arrow follow as they follow a hand.
// Port: the DOS game knew only the mouse; a pad steers through the same
// motion counters, so the game, its clock and its demos never know.
#pragma once
#include "host/common/mickeys.h"
#include "host/common/pad_state.h"

namespace host {

// A stick nearer its centre than this (of its reach) rests: pads never
// quite centre.
inline constexpr double kStickDeadZone = 0.2;
// Mickeys a retrace with the stick fully over, and for a d-pad direction,
// at pad speed 1: full stick crosses the screen's 320 pixels in about half a
// second, the d-pad in about two.
inline constexpr double kStickTopRate = 8.0;
inline constexpr double kDpadRate = 2.5;

// Mickeys a retrace for a stick this far over (0 to 1 of its reach, any
// sign taken as its size) at pad speed 1: nothing in the dead zone, then
// the square of the way beyond it, so that a small push aims slowly and a
// full one crosses fast.
double stickRate(double deflection);

class PadMotion {
 public:
  // The player's pad speed, a factor of every rate.
  void setSpeed(double speed);
  // One retrace of the pad held as `s`: the whole mickeys it makes, the
  // fractions kept for the next.
  Mickeys step(const PadState& s);
  void clearFractions() { counter_.clearFractions(); }

 private:
  MickeyCounter counter_;
};

}  // namespace host
