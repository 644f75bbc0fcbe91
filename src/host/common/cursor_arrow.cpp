// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/common/cursor_arrow.h"

#include <array>

#include "pc/vga.h"

namespace host {

namespace {
// '#' outline, 'o' fill, '.' clear. A dark rim keeps the arrow visible on
// the white of the title as well as on the black of space.
constexpr std::array<const char*, kArrowHeight> kArrow{{
    "#.......",
    "##......",
    "#o#.....",
    "#oo#....",
    "#ooo#...",
    "#oooo#..",
    "#ooooo#.",
    "#oooooo#",
    "#ooo####",
    "#o#o#...",
    "##.#o#..",
    "#...#o#.",
    ".....##.",
}};
constexpr std::uint32_t kOutline = 0x101010;
constexpr std::uint32_t kFill = 0xF4F4F4;
}  // namespace

void drawArrow(std::uint32_t* picture, int x, int y) {
  for (int row = 0; row < kArrowHeight; ++row) {
    const int py = y + row;
    if (py < 0 || py >= pc::kScreenHeight) continue;
    for (int col = 0; col < kArrowWidth; ++col) {
      const int px = x + col;
      const char c = kArrow[row][col];
      if (c == '.' || px < 0 || px >= pc::kScreenWidth) continue;
      picture[py * pc::kScreenWidth + px] = c == '#' ? kOutline : kFill;
    }
  }
}

}  // namespace host
