// SPDX-License-Identifier: GPL-2.0-or-later
// Reading the game's data file: the layout of its entries, and the whole
// archive decoded by the game's own readers.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "datlib/archive_writer.h"
#include "res/rledat_layout.h"

namespace dat {

struct EntryInfo {
  std::size_t offset = 0;  // of its 8-byte header
  std::uint32_t rleLength = 0;
  int width = 0;
  int height = 0;
};

struct ArchiveLayout {
  std::array<std::uint8_t, rledat::kMagicBytes> magic{};
  std::uint16_t word6 = 0;
  rledat::PaletteBytes palette{};
  std::vector<EntryInfo> entries;
  rledat::ScoreTail scores{};
};

// The layout of the archive `bytes` (`name` is for messages). DataError
// unless the entries exactly fill the space between the palette and the
// score table and each has a size the game can load.
ArchiveLayout readLayout(const std::vector<std::uint8_t>& bytes, const std::string& name);

struct ArchiveFile {
  std::vector<std::uint8_t> bytes;
  ArchiveLayout layout;
  Archive archive;  // palette and pictures as the game loads them
  // Per entry: whether encodeRle gives back its stored run-length data, so
  // that writing the archive again reproduces the file.
  std::vector<bool> sameCoding;
};

// Reads and checks the archive at `path`, walking its entries once, and
// decodes every entry with the game's decoder.
ArchiveFile readArchive(const std::string& path);

}  // namespace dat
