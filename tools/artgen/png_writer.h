// SPDX-License-Identifier: GPL-2.0-or-later
// Pictures as PNG files, to look at while drawing; not part of the game.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "artgen/canvas.h"
#include "res/rledat_layout.h"

namespace art {

// Each pixel becomes scale by scale, in the palette's colours widened from
// six bits to eight. Returns false if the file cannot be written.
bool writePng(const std::string& path, const Canvas& c, const rledat::PaletteBytes& palette, int scale);

}  // namespace art
