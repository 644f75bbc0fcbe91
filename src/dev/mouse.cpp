// SPDX-License-Identifier: GPL-2.0-or-later
// The mouse driver. In mode 13h its horizontal coordinate is twice the
// screen's: what is read is halved and what is set is doubled.
#include "base/game_state.h"
#include "dev/dev.h"
#include "pc/dos.h"

namespace {
// Returns the registers as the driver leaves them, which is where the polling calls find their
// answers.
pc::Regs mouseCall(std::uint16_t function, std::uint16_t bx = 0, std::uint16_t cx = 0, std::uint16_t dx = 0) {
  pc::Regs r;
  r.ax = function;
  r.bx = bx;
  r.cx = cx;
  r.dx = dx;
  pc::int86(0x33, r);
  return r;
}
std::uint16_t word(int v) { return static_cast<std::uint16_t>(v); }
}  // namespace

void mouseReset() { mouseCall(0x00); }
void mouseShow() { mouseCall(0x01); }
void mouseHide() { mouseCall(0x02); }

void mousePoll() {
  const pc::Regs r = mouseCall(0x03);
  game.mouseButtons = static_cast<std::int16_t>(r.bx);
  // Only the horizontal value is halved: a driver position of 638 becomes column 319.
  game.mouseX = static_cast<std::int16_t>(r.cx >> 1);
  game.mouseY = static_cast<std::int16_t>(r.dx);
}

void waitForClick() {
  game.mouseButtons = 0;
  mousePoll();
  // The whole button word must equal 1, so the left button held together with another keeps the
  // wait going, while one already down on entry ends it at once.
  while (game.mouseButtons != 1) {
    pc::spin();
    mousePoll();
  }
}

// Unlike the position, the motion counts are stored as they come, without halving.
void mouseReadMotion() {
  const pc::Regs r = mouseCall(0x0B);
  game.mouseDX = static_cast<std::int16_t>(r.cx);
  game.mouseDY = static_cast<std::int16_t>(r.dx);
}

void mouseSetSensitivity(std::int16_t horizontal, std::int16_t vertical, std::int16_t threshold) {
  mouseCall(0x1A, word(horizontal), word(vertical), word(threshold));
}

void mouseSetRange(std::int16_t minX, std::int16_t minY, std::int16_t maxX, std::int16_t maxY) {
  // The minimum goes in CX and the maximum in DX; a maxX of 319 is sent as 638.
  mouseCall(0x07, 0, word(2 * minX), word(2 * maxX));
  mouseCall(0x08, 0, word(minY), word(maxY));
}

void mouseSetCursor(const std::uint16_t* mask, std::int16_t hotX, std::int16_t hotY) {
  // The registers are filled by hand because mouseCall has no way to pass the mask pointer.
  pc::Regs r;
  r.ax = 0x09;
  r.bx = word(hotX);
  r.cx = word(hotY);
  r.ptr = mask;
  pc::int86(0x33, r);
}
