// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/common/pad_motion.h"

#include <algorithm>
#include <cmath>

namespace host {

double stickRate(double deflection) {
  const double size = std::min(std::abs(deflection), 1.0);
  if (size <= kStickDeadZone) return 0.0;
  const double beyond = (size - kStickDeadZone) / (1.0 - kStickDeadZone);
  return kStickTopRate * beyond * beyond;
}

void PadMotion::setSpeed(double speed) { counter_.setScale(1.0, 1.0, speed); }

Mickeys PadMotion::step(const PadState& s) {
  // The dead zone and the curve go by how far the stick is over in any
  // direction, so that a diagonal steers as straight as it points.
  double dx = 0.0, dy = 0.0;
  const double size = std::hypot(s.stickX, s.stickY);
  if (size > 0.0) {
    const double rate = stickRate(size);
    dx = rate * s.stickX / size;
    dy = rate * s.stickY / size;
  }
  dx += kDpadRate * ((s.right ? 1 : 0) - (s.left ? 1 : 0));
  dy += kDpadRate * ((s.down ? 1 : 0) - (s.up ? 1 : 0));
  return counter_.add(dx, dy);
}

}  // namespace host
