// SPDX-License-Identifier: GPL-2.0-or-later
// Small pictures written as text grids, one character a pixel.
//
// A sprite file: comment lines ('#') and a "legend" section of lines
// "CHAR NAME [K]" (entry K, default 0, of the palette's colour or ramp NAME)
// or "CHAR INDEX", then a "grid" section whose rows, all of one length, are
// the picture from the top.
//
// A glyph sheet: sections "glyph C" (C the character), each followed by rows
// of '#' (set) and '.' (clear).
#pragma once
#include <map>
#include <string>
#include <string_view>

#include "artgen/art_palette.h"
#include "artgen/canvas.h"
#include "artgen/mask.h"

namespace art {

// Throws std::runtime_error naming `where` and the line at fault.
Canvas parseSprite(std::string_view text, const ArtPalette& palette, const std::string& where);

using GlyphSheet = std::map<char, Mask>;
GlyphSheet parseGlyphs(std::string_view text, const std::string& where);

}  // namespace art
