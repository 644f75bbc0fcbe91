// SPDX-License-Identifier: GPL-2.0-or-later
// manifest.txt of an extracted archive: what the pictures, palette.txt and
// scores.txt do not say, namely the six header bytes, the word at offset 6
// and the number and sizes of the entries.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "res/rledat_layout.h"

namespace dat {

struct EntrySize {
  int width = 0;
  int height = 0;
};

struct Manifest {
  std::array<std::uint8_t, rledat::kMagicBytes> magic{};
  std::uint16_t word6 = 0;
  std::vector<EntrySize> entries;
};

std::string formatManifest(const Manifest& manifest);
// DataError naming `name` and the line for a missing or malformed header or
// word, or entries that are not numbered 0, 1, 2 ... with sizes a picture
// may have.
Manifest parseManifest(const std::string& text, const std::string& name);

}  // namespace dat
