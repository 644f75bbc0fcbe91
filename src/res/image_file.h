// SPDX-License-Identifier: GPL-2.0-or-later
// What the archive and PCX readers share: the file they read, its size, the
// little-endian fields, the colour table, the size check of a picture and
// the run-length decoder (both formats use the same codes).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "base/game_state.h"

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
// Closed however the reader ends, a fatal exit included.
using ImageFile = std::unique_ptr<std::FILE, FileCloser>;

// Length of the file in bytes; leaves the position at the end.
long fileLength(std::FILE* f);

// Little-endian fields; bytes past the end of the file read as 0.
std::int16_t readWord(std::FILE* f);
std::uint32_t readLong(std::FILE* f);

// The colour table from the file's position: 255 triples of red, green and
// blue, each intensity shifted right by `shift` into the table's 6 bits, and
// split into the Palette's three planes (the file's 256th triple has no
// place there). Ends the program, naming `file`, when they cannot be read.
void readPalette(std::FILE* f, int shift, const std::string& file, Palette* palette);

// "Damaged <file>: <problem>!", and the end of the program with it.
std::string damagedFileMessage(const std::string& file, const std::string& problem);
[[noreturn]] void damagedFile(const std::string& file, const std::string& problem);

// What keeps the picture `subject`, whose header gives these last column
// and row, out of a slot: "<subject> has no pixels (0 x 3)", "<subject> is
// too large (...)"; nothing when it fits.
std::optional<std::string> pictureSizeProblem(std::int16_t lastColumn, std::int16_t lastRow,
                                              const std::string& subject);

// width × height of the picture `subject` of `file`, whose header gives
// these last column and row; ends the program when it has no pixels or more
// than one 16-bit block can hold.
std::size_t checkedPixelCount(std::int16_t lastColumn, std::int16_t lastRow, const std::string& file,
                              const std::string& subject);

// Decodes codes from the file's position until `count` pixels are stored,
// even in the middle of a run; pixels the file ends before take colour 255.
// Nothing after the last code used is read.
void decodeRle(std::FILE* f, std::uint8_t* pixels, std::size_t count);

// The same decoder over any source of bytes: `next()` gives the next byte,
// or a negative number at the end.
template <class NextByte>
void decodeRleFrom(NextByte next, std::uint8_t* pixels, std::size_t count) {
  std::size_t stored = 0;
  while (stored < count) {
    const int code = next();
    if (code < 0) break;
    int colour = code;
    std::size_t repeat = 1;
    if ((code & 0xC0) == 0xC0) {
      colour = next();
      if (colour < 0) break;
      // A run of count 0 still writes its colour once.
      repeat = static_cast<std::size_t>(code & 0x3F);
      if (repeat == 0) repeat = 1;
    }
    if (repeat > count - stored) repeat = count - stored;
    std::memset(pixels + stored, colour, repeat);
    stored += repeat;
  }
  std::memset(pixels + stored, 255, count - stored);
}
