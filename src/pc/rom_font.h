// SPDX-License-Identifier: GPL-2.0-or-later
// The 8x8 glyphs of the BIOS ROM for codes 0 to 127: byte 0 is the top row,
// the most significant bit the leftmost pixel.
#pragma once
#include <cstdint>

namespace pc {
extern const std::uint8_t kRomFont[128 * 8];
}
