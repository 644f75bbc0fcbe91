// SPDX-License-Identifier: GPL-2.0-or-later
// The BIOS keyboard service. Results are scan codes; characters are dropped.
#include "dev/dev.h"
#include "pc/dos.h"

namespace {
std::uint16_t keyboardCall(std::uint8_t function, pc::Regs& r) {
  r.ax = static_cast<std::uint16_t>(function << 8);
  pc::int86(0x16, r);
  return r.ax;
}
}  // namespace

std::uint16_t readKey() {
  pc::Regs r;
  return keyboardCall(0x00, r) >> 8;
}

std::uint16_t pollKey() {
  pc::Regs r;
  keyboardCall(0x01, r);
  if (r.zf) return 0;
  return readKey();
}

std::uint16_t readShiftState() {
  pc::Regs r;
  return keyboardCall(0x02, r) & 0xFF;
}
