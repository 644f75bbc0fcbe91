// SPDX-License-Identifier: GPL-2.0-or-later
// Everything the pictures are drawn from that is not code: the palette, the
// logo letters and the sprite grids under the art folder.
#pragma once
#include <string>

#include "artgen/art_palette.h"
#include "artgen/canvas.h"
#include "artgen/grid.h"

namespace art {

struct ArtSet {
  std::string dir;
  ArtPalette palette;
  GlyphSheet logo;

  const Ramp& ramp(const std::string& name) const { return palette.ramp(name); }
  std::uint8_t colour(const std::string& name) const { return palette.colour(name); }
  // sprites/NAME.txt
  Canvas sprite(const std::string& name) const;
};

// Reads DIR/palette.txt and DIR/fonts/logo.txt; throws std::runtime_error.
ArtSet loadArtSet(const std::string& dir);

std::string readTextFile(const std::string& path);

}  // namespace art
