// SPDX-License-Identifier: GPL-2.0-or-later
// The BIOS video services.
#include "gfx/gfx.h"
#include "pc/dos.h"

void setVideoMode(std::int16_t mode) {
  pc::Regs r;
  r.ax = static_cast<std::uint8_t>(mode);  // AH 00h: set mode
  pc::int86(0x10, r);
}

void setDisplayPage(std::int16_t page) {
  pc::Regs r;
  r.ax = static_cast<std::uint16_t>(0x0500 | static_cast<std::uint8_t>(page));
  pc::int86(0x10, r);
}
