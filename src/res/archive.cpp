// SPDX-License-Identifier: GPL-2.0-or-later
// The game's data file (layout in rledat_layout.h). Nothing indexes the
// entries: each load walks them from the first.
#include <cstdlib>
#include <string>

#include "base/game_end.h"
#include "pc/dos.h"
#include "res/image_file.h"
#include "res/res.h"
#include "res/rledat_layout.h"

namespace {

constexpr const char* kArchive = "RLEDAT file";
constexpr long kFirstEntry = rledat::kFirstEntry;
constexpr long kEntryHeader = rledat::kEntryHeaderBytes;

ImageFile openArchive(const char* fileName) {
  ImageFile f(pc::fopen(fileName, "rb"));
  if (!f) fatalExit("Failed to open RLEDAT file!", ExitKind::error);
  return f;
}

std::string entryName(long entry) { return "entry " + std::to_string(entry); }

// Lengths in the file are trusted only as far as the file reaches.
void requireWithinFile(long start, std::uint64_t length, long fileEnd, long entry) {
  if (fileEnd < start || length > static_cast<std::uint64_t>(fileEnd - start))
    damagedFile(kArchive, entryName(entry) + " lies past the end");
}

}  // namespace

void loadImage(const char* fileName, Image* slot, std::int16_t entry) {
  ImageFile file = openArchive(fileName);
  std::FILE* f = file.get();
  if (entry < 0) {
    const std::string message = "No RLEDAT " + entryName(entry) + ": entries count from 0!";
    fatalExit(message.c_str(), ExitKind::error);
  }
  const long fileEnd = fileLength(f);

  std::fseek(f, rledat::kWordOffset, SEEK_SET);
  readWord(f);  // read and never used
  std::fseek(f, kFirstEntry, SEEK_SET);

  long start = kFirstEntry;
  for (long skipped = 0; skipped < entry; ++skipped) {
    requireWithinFile(start, kEntryHeader, fileEnd, skipped);
    const std::uint32_t length = readLong(f);
    requireWithinFile(start + kEntryHeader, length, fileEnd, skipped);
    std::fseek(f, static_cast<long>(length) + 4, SEEK_CUR);
    start += kEntryHeader + static_cast<long>(length);
  }

  // The wanted entry's data may end early: its missing pixels come out 255.
  requireWithinFile(start, kEntryHeader, fileEnd, entry);
  readLong(f);
  const std::int16_t lastColumn = readWord(f);
  const std::int16_t lastRow = readWord(f);
  const std::size_t count = checkedPixelCount(lastColumn, lastRow, kArchive, entryName(entry));

  // A loaded slot keeps its one block, resized to the new picture.
  void* block = slot->loaded == 1 ? std::realloc(slot->pixels, count) : std::malloc(count);
  if (!block) fatalExit("Not enough memory!!!", ExitKind::error);
  slot->pixels = static_cast<std::uint8_t*>(block);
  slot->loaded = 1;
  slot->width = static_cast<std::int16_t>(lastColumn + 1);
  slot->height = static_cast<std::int16_t>(lastRow + 1);

  decodeRle(f, slot->pixels, count);
}

void loadPalette(const char* fileName, Palette* palette) {
  ImageFile file = openArchive(fileName);
  std::FILE* f = file.get();
  // All 256 triples must be there, though the last is never used.
  if (fileLength(f) < kFirstEntry) damagedFile(kArchive, "too short to hold its palette");

  std::fseek(f, rledat::kPaletteOffset, SEEK_SET);
  readPalette(f, 0, kArchive, palette);
}
