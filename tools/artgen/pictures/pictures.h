// SPDX-License-Identifier: CC0-1.0
// One function per picture of the data file.
#pragma once
#include <cstdint>
#include <vector>

#include "artgen/art_set.h"
#include "artgen/canvas.h"

namespace art {

inline constexpr int kPlanetCount = 7;
// The planets in level order, levels 2 to 8.
extern const char* const kPlanetNames[kPlanetCount];

Canvas drawIntro(const ArtSet& art);
Canvas drawTitle(const ArtSet& art);
Canvas drawInfoPage(const ArtSet& art);
Canvas drawBackdrop(const ArtSet& art);
// Planet k (0 for Cronopia) over the part of the backdrop it covers.
struct DiscBox;
// `disc`, if given, gets where the planet's disc was painted.
Canvas drawPlanet(const ArtSet& art, int k, const Canvas& backdrop, DiscBox* disc = nullptr);
Canvas drawKeepsake(const ArtSet& art);
Canvas drawScoreList(const ArtSet& art);
Canvas drawScoreEntry(const ArtSet& art);
// The colours of the entry screen's own text.
std::vector<std::uint8_t> scoreEntryTextInks(const ArtSet& art);
// Where the entry screen holds text, in its own pixels: its words with their
// shadows, and the field the game types the initials into.
std::vector<PixelBox> scoreEntryTextBoxes();

}  // namespace art
