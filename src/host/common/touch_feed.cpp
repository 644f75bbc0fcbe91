// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/common/touch_feed.h"

#include <algorithm>
#include <cmath>

#include "host/common/hand_motion.h"

namespace host {

void TouchFeed::setPictureWidth(double width) {
  if (!(width > 0.0)) return;
  width_ = width;
  applyScale();
}

void TouchFeed::setSpeed(double speed) {
  speed_ = std::isfinite(speed) ? std::clamp(speed, kMinSpeed, kMaxSpeed) : 1.0;
  applyScale();
}

// Both ways at the one ratio of the width, so that a finger's drag feels
// the same in every direction.
void TouchFeed::applyScale() {
  const double perMickey = width_ / kFieldTravel;
  mickeys_.setScale(perMickey, perMickey, speed_);
}

void TouchFeed::drag(pc::Mouse& mouse, double dx, double dy) {
  const Mickeys m = mickeys_.add(dx, dy);
  moveHand(mouse, m.dx, m.dy);
}

// Port: a DOS mouse could only move the arrow; a finger is where it
// points. The arrow is led there by motion at the shown cursor's ratio of
// one game pixel a mickey, which the driver then keeps within its range.
void TouchFeed::point(pc::Mouse& mouse, int x, int y) {
  if (!mouse.visible()) return;
  moveHand(mouse, x - mouse.x() / 2, y - mouse.y());
}

// Port: a tap is a click on the screens that wait for one (the intro, the
// menus, the level box, the planets), and none in play, where the finger
// that steers is lifted and put down again all the time.
void TouchFeed::tap(const pc::Machine& pc, ButtonLatch& buttons) {
  if (pc.readingMotion() && !pc.mouse.visible()) return;
  buttons.press(0, true);
  buttons.press(0, false);
}

}  // namespace host
