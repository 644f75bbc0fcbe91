// SPDX-License-Identifier: GPL-2.0-or-later
// The game's data file (layout in rledat_layout.h). Nothing indexes the
// entries: each load walks them from the first (rledat_walk.h).
#include <cstdlib>
#include <string>

#include "base/game_end.h"
#include "pc/dos.h"
#include "res/image_file.h"
#include "res/res.h"
#include "res/rledat_layout.h"
#include "res/rledat_walk.h"

namespace {

ImageFile openArchive(const char* fileName) {
  ImageFile f(pc::fopen(fileName, "rb"));
  if (!f) fatalExit(rledat::kOpenFailed, ExitKind::error);
  return f;
}

}  // namespace

void loadImage(const char* fileName, Image* slot, std::int16_t entry) {
  ImageFile file = openArchive(fileName);
  std::FILE* f = file.get();
  if (entry < 0) {
    const std::string message = "No RLEDAT entry " + std::to_string(entry) + ": entries count from 0!";
    fatalExit(message.c_str(), ExitKind::error);
  }
  rledat::EntryPicture picture;
  if (const auto problem = rledat::findEntry(f, entry, picture)) damagedFile(rledat::kArchiveName, *problem);

  // A loaded slot keeps its one block, resized to the new picture.
  void* block = slot->loaded == 1 ? std::realloc(slot->pixels, picture.pixels) : std::malloc(picture.pixels);
  if (!block) fatalExit("Not enough memory!!!", ExitKind::error);
  slot->pixels = static_cast<std::uint8_t*>(block);
  slot->loaded = 1;
  slot->width = picture.width;
  slot->height = picture.height;

  decodeRle(f, slot->pixels, picture.pixels);
}

void loadPalette(const char* fileName, Palette* palette) {
  ImageFile file = openArchive(fileName);
  std::FILE* f = file.get();
  if (const auto problem = rledat::paletteProblem(f)) damagedFile(rledat::kArchiveName, *problem);

  std::fseek(f, rledat::kPaletteOffset, SEEK_SET);
  readPalette(f, 0, rledat::kArchiveName, palette);
}
