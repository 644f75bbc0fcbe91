// SPDX-License-Identifier: GPL-2.0-or-later
// Writing the game's data file: the run-length encoder and the archive
// layout (header, palette, entries, high-score tail).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "res/rledat_layout.h"

namespace dat {

// An indexed picture, rows from the top, each row left to right, packed.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

struct Archive {
  std::array<std::uint8_t, rledat::kMagicBytes> magic{{'R', 'L', 'E', 'D', 'A', 'T'}};
  std::uint16_t word6 = 0;
  rledat::PaletteBytes palette{};
  std::vector<Picture> entries;
  rledat::ScoreTail scores{};
};

// Runs of at most 63; a single pixel of C0h to FFh is coded as a run of one.
std::vector<std::uint8_t> encodeRle(const std::uint8_t* pixels, std::size_t count);

std::vector<std::uint8_t> serialize(const Archive& archive);

}  // namespace dat
