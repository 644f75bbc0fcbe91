// SPDX-License-Identifier: GPL-2.0-or-later
// Text for the pictures: the game's own 8x8 ROM glyphs, so that what the
// pictures say matches what the game prints, and the big logo letters.
#pragma once
#include <string_view>

#include "artgen/grid.h"
#include "artgen/mask.h"

namespace art {

// The text in ROM glyphs at an 8-pixel advance, each pixel sx by sy.
Mask romText(std::string_view text, int sx = 1, int sy = 1);
inline int romTextWidth(std::string_view text, int sx = 1) { return static_cast<int>(text.size()) * 8 * sx; }

// The text in glyphs of a sheet, `gap` columns apart; a space is as wide as
// the sheet's 'A'. Throws std::runtime_error for a character the sheet lacks.
Mask sheetText(const GlyphSheet& sheet, std::string_view text, int gap);

}  // namespace art
