// SPDX-License-Identifier: GPL-2.0-or-later
// 256-colour PCX pictures: the size from the header, the colour table from
// the last 768 bytes, and image data coded as in the archive.
#include <cstdlib>
#include <string>

#include "base/game_end.h"
#include "gfx/gfx.h"
#include "pc/dos.h"
#include "res/image_file.h"
#include "res/res.h"
#include "res/rledat_layout.h"

namespace {

constexpr long kSizeOffset = 8;
constexpr long kDataOffset = 128;
constexpr long kPaletteBytes = rledat::kPaletteBytes;  // the archive's table, in 8 bits

}  // namespace

void loadPcx(const char* fileName, Image* slot, Palette* palette) {
  ImageFile file(pc::fopen(fileName, "rb"));
  if (!file) {
    setVideoMode(3);
    pc::fprintf(stderr, "***ERROR: opening graphics file %s!\n", fileName);
    pc::exitProgram(1);
  }
  std::FILE* f = file.get();
  const std::string name = std::string("PCX file ") + fileName;
  if (fileLength(f) < kDataOffset + kPaletteBytes) damagedFile(name, "too short for its header and palette");

  std::fseek(f, kSizeOffset, SEEK_SET);
  const std::int16_t lastColumn = readWord(f);
  const std::int16_t lastRow = readWord(f);
  const std::size_t count = checkedPixelCount(lastColumn, lastRow, name, "the picture");

  // Whatever the slot held is the caller's; `loaded` is left as it is.
  void* block = std::malloc(count);
  if (!block) fatalExit("Not enough memory!!!", ExitKind::error);
  slot->pixels = static_cast<std::uint8_t*>(block);
  slot->width = static_cast<std::int16_t>(lastColumn + 1);
  slot->height = static_cast<std::int16_t>(lastRow + 1);

  // 8-bit intensities down to the colour table's 6 bits.
  std::fseek(f, -kPaletteBytes, SEEK_END);
  readPalette(f, 2, name, palette);

  std::fseek(f, kDataOffset, SEEK_SET);
  decodeRle(f, slot->pixels, count);
}
