// SPDX-License-Identifier: GPL-2.0-or-later
// Hand motion into mickeys.
// Port: a DOS mouse counted mickeys by the distance on the desk; here one
// mickey is one game pixel that the hand moves over the picture, times the
// player's speed, so the ship keeps up with the hand at any window size. Fractions of a mickey are
// kept, so slow motion adds up instead of being lost.
#pragma once

namespace host {

struct Mickeys {
  int dx = 0;
  int dy = 0;
};

class MickeyCounter {
 public:
  // One game pixel shows as pixelW x pixelH screen pixels; `speed` scales
  // the result. Sizes of no extent leave the ratio as it was.
  void setScale(double pixelW, double pixelH, double speed);
  // Motion in screen pixels (a finger's or a stick's may come in fractions
  // of one); returns the whole mickeys it completes.
  Mickeys add(double dx, double dy);
  void clearFractions() { carryX_ = carryY_ = 0.0; }

 private:
  double perPixelX_ = 1.0, perPixelY_ = 1.0;
  double carryX_ = 0.0, carryY_ = 0.0;
};

}  // namespace host
