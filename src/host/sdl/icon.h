// SPDX-License-Identifier: GPL-2.0-or-later
// The game's icon: a ship firing at a rock among the stars, as 16x16 pixel
// art. The window shows it; the installed icon is drawn from the same art.
#pragma once
#include <cstdint>
#include <vector>

namespace host::window {

inline constexpr int kIconArtSize = 16;

// The art at `scale` times its size, 0xAARRGGBB, row by row.
std::vector<std::uint32_t> iconPixels(int scale);

}  // namespace host::window
