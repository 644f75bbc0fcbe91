// SPDX-License-Identifier: GPL-2.0-or-later
#include "res/image_file.h"

#include <cstring>

#include "shell/shell.h"

long fileLength(std::FILE* f) {
  if (std::fseek(f, 0, SEEK_END) != 0) return -1;
  return std::ftell(f);
}

std::int16_t readWord(std::FILE* f) {
  std::uint8_t b[2] = {};
  if (std::fread(b, 1, 2, f) != 2) return 0;
  return static_cast<std::int16_t>(b[0] | b[1] << 8);
}

std::uint32_t readLong(std::FILE* f) {
  std::uint8_t b[4] = {};
  if (std::fread(b, 1, 4, f) != 4) return 0;
  return b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

// Mended: the DOS readers trusted every size and length in a file, so a
// damaged one made them read or write past the memory they had. A file that
// does not hold what it claims is refused here, naming what is wrong.
void damagedFile(const std::string& file, const std::string& problem) {
  const std::string message = "Damaged " + file + ": " + problem + "!";
  fatalExit(message.c_str(), ExitKind::error);
}

std::size_t checkedPixelCount(std::int16_t lastColumn, std::int16_t lastRow, const std::string& file,
                              const std::string& subject) {
  // Computed in int: a last column of 32767 would not fit a 16-bit width.
  const long width = lastColumn + 1L;
  const long height = lastRow + 1L;
  const std::string size = std::to_string(width) + " x " + std::to_string(height);
  if (width <= 0 || height <= 0) damagedFile(file, subject + " has no pixels (" + size + ")");
  if (width > INT16_MAX || height > INT16_MAX || width * height > 65535)
    damagedFile(file, subject + " is too large (" + size + ", more than 65535 pixels)");
  return static_cast<std::size_t>(width * height);
}

void decodeRle(std::FILE* f, std::uint8_t* pixels, std::size_t count) {
  std::size_t stored = 0;
  while (stored < count) {
    const int code = std::fgetc(f);
    if (code == EOF) break;
    int colour = code;
    std::size_t repeat = 1;
    if ((code & 0xC0) == 0xC0) {
      colour = std::fgetc(f);
      if (colour == EOF) break;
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
