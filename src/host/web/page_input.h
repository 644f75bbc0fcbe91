// SPDX-License-Identifier: GPL-2.0-or-later
// The player's mouse and keyboard on the page, through the browser's
// events: motion and buttons over the canvas (Pointer Lock during play),
// keys anywhere on the page; and the fingers of a touch screen, which the
// page's touch controls (web/touch.js) hand in through the program's
// exports. Events are only gathered here; the host hands them to the PC's
// devices when the game waits.
#pragma once
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "pc/keyboard.h"

namespace host::web {

class PageInput {
 public:
  // Listens on the canvas with this CSS selector.
  explicit PageInput(const char* canvas);
  ~PageInput();
  PageInput(const PageInput&) = delete;
  PageInput& operator=(const PageInput&) = delete;

  struct Taken {
    int dx = 0, dy = 0;                         // CSS pixels
    std::vector<std::pair<int, bool>> buttons;  // driver bit, down
    std::vector<pc::Keystroke> keys;
    std::uint8_t shiftFlags = 0;
    double dragX = 0, dragY = 0;               // a finger's drag, CSS pixels
    std::optional<std::pair<int, int>> point;  // a finger on the picture, game pixels
    int taps = 0;
  };
  // Everything since the last call.
  Taken take();
  // Whether to take input at all: off, motion, buttons and keys are dropped.
  void setListening(bool on) { listening_ = on; }
  // The canvas's size on the page, in CSS pixels.
  void canvasSize(double& w, double& h) const;

  // Called by the browser's events.
  void motion(long dx, long dy);
  // A mouse button (DOM numbering) or one the touch controls hold (fire
  // and shield, given as the left and right): each source holds its own,
  // and the driver's button is down while either holds it.
  enum class Source { mouse, touch };
  void button(int which, bool down, Source from = Source::mouse);
  void touchDrag(double dx, double dy);
  void touchPoint(int x, int y);
  void touchTap();
  void setTouchSpeed(double speed) { touchSpeed_ = speed; }
  double touchSpeed() const { return touchSpeed_; }
  void key(pc::Keystroke k, std::uint8_t shiftFlags);
  void modifiers(std::uint8_t shiftFlags) { pending_.shiftFlags = shiftFlags; }
  bool listening() const { return listening_; }
  const char* canvas() const { return canvas_; }

 private:
  const char* canvas_;
  Taken pending_;
  bool listening_ = false;
  // The buttons each source holds, as driver bits.
  unsigned held_[2] = {0, 0};
  double touchSpeed_ = 1.0;
};

}  // namespace host::web
