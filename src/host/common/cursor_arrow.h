// SPDX-License-Identifier: GPL-2.0-or-later
// The mouse driver's cursor as the window draws it: a small arrow over the
// presented picture (never into the display memory), its tip at the
// driver's position.
#pragma once
#include <cstdint>

namespace host {

// Draws the arrow with its tip at screen pixel (x, y) into a 320x200
// picture of 0xRRGGBB values; what falls outside is clipped.
void drawArrow(std::uint32_t* picture, int x, int y);

inline constexpr int kArrowWidth = 8;
inline constexpr int kArrowHeight = 13;

}  // namespace host
