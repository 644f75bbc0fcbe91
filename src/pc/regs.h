// SPDX-License-Identifier: GPL-2.0-or-later
// The registers of a software interrupt, all that the game needs to know of
// the machine to call one.
#pragma once
#include <cstdint>

namespace pc {

// Registers passed to and from a software interrupt. `ptr` stands for the
// far pointer ES:DX of the calls that take one.
struct Regs {
  std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
  const void* ptr = nullptr;
  bool zf = false;
  std::uint8_t ah() const { return static_cast<std::uint8_t>(ax >> 8); }
  std::uint8_t al() const { return static_cast<std::uint8_t>(ax); }
  void setAh(std::uint8_t v) { ax = static_cast<std::uint16_t>(v << 8 | (ax & 0xFF)); }
  void setAl(std::uint8_t v) { ax = static_cast<std::uint16_t>((ax & 0xFF00) | v); }
};

}  // namespace pc
