// SPDX-License-Identifier: GPL-2.0-or-later
// The mouse driver behind INT 33h. In mode 13h its virtual screen is 640
// units wide and 200 high. Motion arrives from the host in mickeys: the
// counters of function 0Bh gain exactly that, and the cursor follows at the
// driver's own ratio (at speed 50, 1 horizontal unit and half a row per
// mickey; other speeds scale it by speed / 50; fractions are carried).
#pragma once
#include <cstdint>

namespace pc {

class Mouse {
 public:
  static constexpr int kVirtualWidth = 640;
  static constexpr int kVirtualHeight = 200;

  Mouse() { reset(); }

  // Function 0: cursor hidden at the centre, full range, no buttons, zero
  // counters, default speed.
  void reset();

  // Input from the host.
  void move(int dxMickeys, int dyMickeys);
  // Moves the cursor to driver coordinates (x, y), clamped into the range.
  void setPosition(int x, int y);
  void setButton(int bit, bool down);

  // Driver state, as the INT 33h functions read and set it.
  int x() const { return x_; }
  int y() const { return y_; }
  std::uint16_t buttons() const { return buttons_; }
  // Function 0Bh: the counts since the last call, then cleared.
  void readMotion(std::int16_t& dx, std::int16_t& dy);
  void setRangeX(int a, int b);
  void setRangeY(int a, int b);
  int minX() const { return minX_; }
  int maxX() const { return maxX_; }
  int minY() const { return minY_; }
  int maxY() const { return maxY_; }
  void setSensitivity(int horizontal, int vertical, int threshold);
  int speedX() const { return speedX_; }
  int speedY() const { return speedY_; }
  int threshold() const { return threshold_; }
  // The driver's cursor counter: -1 hidden at reset, each hide one lower,
  // each show one higher but never above 0, shown at 0.
  void show() {
    if (shown_ < 0) ++shown_;
  }
  void hide() { --shown_; }
  bool visible() const { return shown_ == 0; }

 private:
  void clamp();
  int x_ = 0, y_ = 0;
  std::uint16_t buttons_ = 0;
  std::int32_t countX_ = 0, countY_ = 0;
  int minX_ = 0, maxX_ = 639, minY_ = 0, maxY_ = 199;
  int speedX_ = 50, speedY_ = 50, threshold_ = 64;
  // Cursor motion owed to fractions, in 1/100 of a unit.
  int carryX_ = 0, carryY_ = 0;
  int shown_ = -1;
};

}  // namespace pc
