// SPDX-License-Identifier: GPL-2.0-or-later
// Tones on the PC speaker: timer channel 2 as a square wave, gated through
// port 61h for as long as the BIOS wait lasts.
#include "dev/dev.h"
#include "pc/dos.h"

void playTone(std::uint16_t divisor, std::int32_t microseconds) {
  const std::uint8_t kept = pc::inp(0x61);
  pc::outp(0x43, 0xB6);
  pc::outp(0x42, static_cast<std::uint8_t>(divisor));
  pc::outp(0x42, static_cast<std::uint8_t>(divisor >> 8));
  pc::outp(0x61, static_cast<std::uint8_t>(pc::inp(0x61) | 3));
  pc::Regs r;
  r.ax = 0x8600;
  r.cx = static_cast<std::uint16_t>(static_cast<std::uint32_t>(microseconds) >> 16);
  r.dx = static_cast<std::uint16_t>(microseconds);
  pc::int86(0x15, r);
  pc::outp(0x61, kept);
}

// Reprograms the system timer: bits 4-11 of the value, then bits 8-15, as
// the game's device layer always did (the game never calls it).
void setTimerRate(std::uint16_t value) {
  pc::outp(0x43, 0x3C);
  pc::outp(0x40, static_cast<std::uint8_t>(value >> 4));
  pc::outp(0x40, static_cast<std::uint8_t>(value >> 8));
}
