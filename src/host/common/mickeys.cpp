// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/common/mickeys.h"

#include <cmath>

namespace host {

namespace {
// Thirds and fifths of a mickey do not add up exactly in binary; a hair of
// tolerance lets three thirds make one.
constexpr double kTolerance = 1e-9;

int takeWhole(double& carry) {
  const double whole = std::trunc(carry + std::copysign(kTolerance, carry));
  carry -= whole;
  return static_cast<int>(whole);
}
}  // namespace

void MickeyCounter::setScale(double pixelW, double pixelH, double speed) {
  if (!(pixelW > 0.0) || !(pixelH > 0.0)) return;
  perPixelX_ = speed / pixelW;
  perPixelY_ = speed / pixelH;
}

Mickeys MickeyCounter::add(double dx, double dy) {
  carryX_ += dx * perPixelX_;
  carryY_ += dy * perPixelY_;
  return {takeWhole(carryX_), takeWhole(carryY_)};
}

}  // namespace host
