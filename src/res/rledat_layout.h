// SPDX-License-Identifier: GPL-2.0-or-later
// The layout of the game's data file, an RLEDAT archive, for all that read
// or write one: the game, the data tool, the art builder, the demos and the
// player's copy. Numbers in the file are little-endian.
//
//   0     6 bytes   "RLEDAT" (nothing reads them)
//   6     2 bytes   a word the game reads and never uses
//   8     768 bytes the palette: 256 triples of 6-bit red, green, blue
//   776   entries 0, 1, 2 ... each an 8-byte header and its run-length codes
//   end-80          the high-score table: ten 8-byte records
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace rledat {

// The file's numbers from their bytes.
inline std::uint32_t le32(const std::uint8_t* b) {
  return b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}
inline std::int16_t le16(const std::uint8_t* b) { return static_cast<std::int16_t>(b[0] | b[1] << 8); }

inline constexpr std::size_t kMagicBytes = 6;
inline constexpr std::size_t kWordOffset = 6;
inline constexpr std::size_t kHeaderBytes = 8;

inline constexpr std::size_t kPaletteOffset = kHeaderBytes;
inline constexpr std::size_t kPaletteColours = 256;
inline constexpr std::size_t kPaletteBytes = 3 * kPaletteColours;

// The palette as the file holds it, triple after triple.
using PaletteBytes = std::array<std::uint8_t, kPaletteBytes>;

// Per entry: the length L of its codes (32-bit), its last column and last
// row (signed 16-bit), then the L bytes of codes.
inline constexpr std::size_t kFirstEntry = kPaletteOffset + kPaletteBytes;
inline constexpr std::size_t kEntryHeaderBytes = 8;

struct EntryHeader {
  std::uint32_t length = 0;
  long width = 0;  // last column + 1: a negative last column gives no pixels
  long height = 0;
};

inline EntryHeader entryHeader(const std::uint8_t* b) { return {le32(b), le16(b + 4) + 1L, le16(b + 6) + 1L}; }

// Per record: three initials, the points divided by 500 (signed 32-bit) and
// the level mark (a digit, or 'C' for a won game). Best first.
inline constexpr std::size_t kScoreRecords = 10;
inline constexpr std::size_t kScoreRecordBytes = 8;
inline constexpr std::size_t kScoreTailBytes = kScoreRecords * kScoreRecordBytes;
inline constexpr std::size_t kInitials = 3;
inline constexpr std::size_t kUnitsOffset = 3;
inline constexpr std::size_t kLevelMarkOffset = 7;
inline constexpr std::int32_t kPointsPerUnit = 500;

using ScoreTail = std::array<std::uint8_t, kScoreTailBytes>;

// The stored points of the record at `record`.
inline std::int32_t recordUnits(const std::uint8_t* record) {
  return static_cast<std::int32_t>(le32(record + kUnitsOffset));
}

inline void putRecordUnits(std::uint8_t* record, std::int32_t units) {
  const auto v = static_cast<std::uint32_t>(units);
  for (std::size_t k = 0; k < 4; ++k) record[kUnitsOffset + k] = static_cast<std::uint8_t>(v >> (8 * k));
}

// A whole record: `initials` holds at least three characters.
inline void putRecord(std::uint8_t* record, const char* initials, std::int32_t units, char levelMark) {
  for (std::size_t k = 0; k < kInitials; ++k) record[k] = static_cast<std::uint8_t>(initials[k]);
  putRecordUnits(record, units);
  record[kLevelMarkOffset] = static_cast<std::uint8_t>(levelMark);
}

// Where the high-score table starts in a file of `size` bytes: a file
// shorter than the table holds it from its first byte.
inline std::size_t scoreTailOffset(std::size_t size) { return size < kScoreTailBytes ? 0 : size - kScoreTailBytes; }

// The largest data file that any reader of it takes in: the save reads the
// whole file. Far above any archive the game can number (34 pictures of at
// most 64000 pixels), far below what would hurt the machine.
inline constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

// Which entry holds which picture. The game uses entries 0 to 33.
inline constexpr std::int16_t kIntroEntry = 0;
inline constexpr std::int16_t kTitleEntry = 1;
inline constexpr std::int16_t kInfoPageEntry = 2;
inline constexpr std::int16_t kBackdropEntry = 3;
inline constexpr std::int16_t kFirstPlanetEntry = 4;  // levels 2 to 8
inline constexpr std::int16_t kUnusedEntry = 11;      // in the file, never loaded
inline constexpr std::int16_t kFirstShotEntry = 12;   // levels 1 to 8
inline constexpr std::int16_t kShipEntry = 20;
inline constexpr std::int16_t kShieldedShipEntry = 21;
inline constexpr std::int16_t kFirstRockEntry = 22;       // variants 0 to 4
inline constexpr std::int16_t kFirstExplosionEntry = 27;  // frames 0 to 4
inline constexpr std::int16_t kScoreListEntry = 32;
inline constexpr std::int16_t kScoreEntryEntry = 33;
inline constexpr std::int16_t kEntryCount = 34;

// The planet shown as `level` (2 to 8) begins, and the shot of `level`.
constexpr std::int16_t planetEntry(int level) { return static_cast<std::int16_t>(kFirstPlanetEntry + level - 2); }
constexpr std::int16_t shotEntry(int level) { return static_cast<std::int16_t>(kFirstShotEntry + level - 1); }
constexpr std::int16_t rockEntry(int variant) { return static_cast<std::int16_t>(kFirstRockEntry + variant); }
constexpr std::int16_t explosionEntry(int frame) { return static_cast<std::int16_t>(kFirstExplosionEntry + frame); }

}  // namespace rledat
