// SPDX-License-Identifier: GPL-2.0-or-later
#include "res/image_file.h"

#include <cstring>

#include "base/game_end.h"
#include "base/image_size.h"
#include "res/rledat_layout.h"

long fileLength(std::FILE* f) {
  if (std::fseek(f, 0, SEEK_END) != 0) return -1;
  return std::ftell(f);
}

std::int16_t readWord(std::FILE* f) {
  std::uint8_t b[2] = {};
  if (std::fread(b, 1, 2, f) != 2) return 0;
  return rledat::le16(b);
}

std::uint32_t readLong(std::FILE* f) {
  std::uint8_t b[4] = {};
  if (std::fread(b, 1, 4, f) != 4) return 0;
  return rledat::le32(b);
}

void readPalette(std::FILE* f, int shift, const std::string& file, Palette* palette) {
  std::uint8_t triples[255 * 3];
  if (std::fread(triples, 1, sizeof triples, f) != sizeof triples) damagedFile(file, "its palette cannot be read");
  for (int i = 0; i < 255; ++i) {
    palette->red[i] = static_cast<std::uint8_t>(triples[3 * i] >> shift);
    palette->green[i] = static_cast<std::uint8_t>(triples[3 * i + 1] >> shift);
    palette->blue[i] = static_cast<std::uint8_t>(triples[3 * i + 2] >> shift);
  }
}

// Mended: the DOS readers trusted every size and length in a file, so a
// damaged one made them read or write past the memory they had. A file that
// does not hold what it claims is refused here, naming what is wrong.
void damagedFile(const std::string& file, const std::string& problem) {
  fatalExit(damagedFileMessage(file, problem).c_str(), ExitKind::error);
}

std::string damagedFileMessage(const std::string& file, const std::string& problem) {
  return "Damaged " + file + ": " + problem + "!";
}

std::optional<std::string> pictureSizeProblem(std::int16_t lastColumn, std::int16_t lastRow,
                                              const std::string& subject) {
  // Computed in long: a last column of 32767 would not fit a 16-bit width.
  if (const auto problem = imageSizeProblem(lastColumn + 1L, lastRow + 1L)) return subject + " " + *problem;
  return std::nullopt;
}

std::size_t checkedPixelCount(std::int16_t lastColumn, std::int16_t lastRow, const std::string& file,
                              const std::string& subject) {
  if (const auto problem = pictureSizeProblem(lastColumn, lastRow, subject)) damagedFile(file, *problem);
  return static_cast<std::size_t>((lastColumn + 1L) * (lastRow + 1L));
}

void decodeRle(std::FILE* f, std::uint8_t* pixels, std::size_t count) {
  decodeRleFrom([f] { return std::fgetc(f); }, pixels, count);
}
