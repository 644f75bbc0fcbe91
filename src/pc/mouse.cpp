// SPDX-License-Identifier: GPL-2.0-or-later
#include "pc/mouse.h"

#include <algorithm>
#include <utility>

namespace pc {

void Mouse::reset() {
  x_ = kVirtualWidth / 2;
  y_ = kVirtualHeight / 2;
  buttons_ = 0;
  countX_ = countY_ = 0;
  minX_ = 0;
  maxX_ = kVirtualWidth - 1;
  minY_ = 0;
  maxY_ = kVirtualHeight - 1;
  speedX_ = speedY_ = 50;
  threshold_ = 64;
  carryX_ = carryY_ = 0;
  shown_ = -1;
}

void Mouse::move(int dxMickeys, int dyMickeys) {
  countX_ += dxMickeys;
  countY_ += dyMickeys;
  // At speed 50 one mickey is one horizontal unit (half a screen pixel in
  // mode 13h) and half a row; work in hundredths to carry the fractions.
  carryX_ += dxMickeys * speedX_ * 2;
  carryY_ += dyMickeys * speedY_;
  const int stepX = carryX_ / 100, stepY = carryY_ / 100;
  carryX_ -= stepX * 100;
  carryY_ -= stepY * 100;
  x_ += stepX;
  y_ += stepY;
  clamp();
}

void Mouse::setPosition(int x, int y) {
  x_ = x;
  y_ = y;
  carryX_ = carryY_ = 0;
  clamp();
}

void Mouse::setButton(int bit, bool down) {
  const auto mask = static_cast<std::uint16_t>(1u << bit);
  buttons_ = down ? (buttons_ | mask) : (buttons_ & ~mask);
}

void Mouse::readMotion(std::int16_t& dx, std::int16_t& dy) {
  // The driver's counters are 16-bit and wrap.
  dx = static_cast<std::int16_t>(countX_);
  dy = static_cast<std::int16_t>(countY_);
  countX_ = countY_ = 0;
}

void Mouse::setRangeX(int a, int b) {
  if (a > b) std::swap(a, b);
  minX_ = a;
  maxX_ = b;
  clamp();
}

void Mouse::setRangeY(int a, int b) {
  if (a > b) std::swap(a, b);
  minY_ = a;
  maxY_ = b;
  clamp();
}

void Mouse::setSensitivity(int horizontal, int vertical, int threshold) {
  speedX_ = std::clamp(horizontal, 0, 100);
  speedY_ = std::clamp(vertical, 0, 100);
  threshold_ = threshold;
}

void Mouse::clamp() {
  x_ = std::clamp(x_, minX_, maxX_);
  y_ = std::clamp(y_, minY_, maxY_);
}

}  // namespace pc
