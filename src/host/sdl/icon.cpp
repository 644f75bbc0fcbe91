// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/icon.h"

#include <array>

namespace host::window {

namespace {
// Holds the icon as text, one string a row and one letter a pixel, and turns it into colours at a
// whole-number enlargement. Changing a letter here changes the icon at every scale.
constexpr std::array<const char*, kIconArtSize> kArt{{
    "................",
    "..*.......rrr...",
    ".........rrRrr..",
    "........rrrrRr..",
    "....*...rRrrrr..",
    ".........rrrr...",
    "..............*.",
    ".......y........",
    ".......y........",
    "..*.............",
    ".......s........",
    "......scs.......",
    ".....sscss......",
    "....sssssss.....",
    "....s.f.f.s.....",
    "................",
}};

std::uint32_t colourOf(char c) {
  switch (c) {
    case '*': return 0xFFE8ECFF;
    case 'r': return 0xFF9A7250;
    case 'R': return 0xFF5E4330;
    case 's': return 0xFFC8D0DC;
    case 'c': return 0xFF30D8E8;
    case 'y': return 0xFFFFE040;
    case 'f': return 0xFFFF8020;
    // The dots of the sky land here, as would any letter without a case; like the others it is
    // fully opaque.
    default: return 0xFF0B1030;
  }
}
}  // namespace

std::vector<std::uint32_t> iconPixels(int scale) {
  const int size = kIconArtSize * scale;
  std::vector<std::uint32_t> out(static_cast<std::size_t>(size) * size);
  for (int y = 0; y < size; ++y) {
    // Division repeats each art pixel over a scale x scale block: at scale 3, columns 0 to 2 read
    // art column 0.
    for (int x = 0; x < size; ++x) out[y * size + x] = colourOf(kArt[y / scale][x / scale]);
  }
  return out;
}

}  // namespace host::window
