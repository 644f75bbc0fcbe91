// SPDX-License-Identifier: GPL-2.0-or-later
// A touch screen's fingers into the PC's mouse driver: a dragged finger
// as motion counts, a finger on the picture as the arrow's place, a tap as
// a click, held buttons as buttons. Only the driver and what the PC saw
// the program ask decide what a finger does; nothing of the game is called.
#pragma once
#include "host/common/button_latch.h"
#include "host/common/mickeys.h"
#include "pc/machine.h"

namespace host {

class TouchFeed {
 public:
  // Port: a DOS mouse counted the distance on the desk. A finger dragged
  // over the picture's whole width moves the ship across the play field
  // (320 pixels less the ship's own 40, one mickey a pixel), times the
  // player's touch speed, whatever the size of the screen.
  static constexpr double kFieldTravel = 280.0;
  static constexpr double kMinSpeed = 0.25, kMaxSpeed = 4.0;

  // The picture's width on the screen, in the units the fingers move in;
  // a width of no extent leaves the ratio as it was.
  void setPictureWidth(double width);
  // The player's touch speed, held within kMinSpeed..kMaxSpeed (1 for
  // anything that is no number).
  void setSpeed(double speed);
  double speed() const { return speed_; }

  // A finger dragged by (dx, dy): motion counts, which steer the ship in
  // play and move the arrow in the menus as a touchpad does.
  void drag(pc::Mouse& mouse, double dx, double dy);
  // A finger on the picture at game pixel (x, y): while the driver shows
  // its cursor, the arrow goes there (as motion, so that the counters hear
  // of it too). Hidden, nothing.
  static void point(pc::Mouse& mouse, int x, int y);
  // A tap: a click of the left button where the arrow is, except while
  // the program steers by motion (play), where a tap is no click.
  static void tap(const pc::Machine& pc, ButtonLatch& buttons);
  // The fingers leave (the game froze): fractions of a mickey are dropped.
  void forget() { mickeys_.clearFractions(); }

 private:
  void applyScale();
  double width_ = kFieldTravel;
  double speed_ = 1.0;
  MickeyCounter mickeys_;
};

}  // namespace host
