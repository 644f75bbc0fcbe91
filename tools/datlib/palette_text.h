// SPDX-License-Identifier: GPL-2.0-or-later
// The archive's colour table as text: 256 lines "r g b", the triples as the
// file stores them (0 to 63 in the game's own data).
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "res/rledat_layout.h"

namespace dat {

std::string formatPalette(const rledat::PaletteBytes& palette);
// DataError naming `name` and the line for anything but 256 triples of
// values 0 to 63 (the VGA keeps six bits of each).
rledat::PaletteBytes parsePalette(const std::string& text, const std::string& name);

}  // namespace dat
