// SPDX-License-Identifier: GPL-2.0-or-later
#include "entry_files.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "datlib/data_error.h"
#include "datlib/file_bytes.h"
#include "datlib/png_io.h"
#include "res/res.h"

namespace {

// Joins two bytes with the low one first, so 3F 01 gives 0x013F, or 319. It does not check the
// length of b, so a caller must know that at + 1 lies inside.
std::uint16_t get16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The game's reader takes a PCX file to be one plane of 8-bit run-length
// coded rows of exactly the width, starting at (0, 0), with its colour table
// at the end; anything else would come out as noise.
void checkPcxKind(const std::vector<std::uint8_t>& b, const std::string& path) {
  const auto fail = [&](const std::string& why) { throw dat::DataError(path + ": " + why); };
  // This test has to stay first: the header reads below go as far as byte 67 without checking the
  // length. fail always throws, so each test may rely on those before it.
  if (b.size() < 128) fail("too short for a PCX file");
  if (b[0] != 0x0A) fail("not a PCX file");
  if (b[2] != 1) fail("not run-length coded");
  if (b[3] != 8 || b[65] != 1)
    fail("not a 256-colour PCX (" + std::to_string(b[65]) + " planes of " + std::to_string(b[3]) + " bits)");
  if (get16(b, 4) != 0 || get16(b, 6) != 0) fail("its picture does not start at column 0, row 0");
  // The header stores the last column, not the width. Since the first column was just found to be
  // 0, a stored 319 means 320 columns.
  const int width = static_cast<std::int16_t>(get16(b, 8)) + 1;
  if (get16(b, 66) != width)
    fail("rows of " + std::to_string(get16(b, 66)) + " bytes for a width of " + std::to_string(width) +
         " (the game reads rows of exactly the width)");
  // The table takes 769 bytes from the end: one marker byte, 0x0C, then 256 colours of 3 bytes
  // each.
  if (b.size() < 128 + 769 || b[b.size() - 769] != 0x0C) fail("no 256-colour table at its end");
}

dat::Picture readPcxPicture(const std::string& path) {
  checkPcxKind(dat::readFileBytes(path), path);
  Image slot;
  Palette ignored;
  loadPcx(path.c_str(), &slot, &ignored);
  dat::Picture picture;
  picture.width = slot.width;
  picture.height = slot.height;
  picture.pixels.assign(slot.pixels, slot.pixels + picture.width * picture.height);
  // The pixels were copied into the picture above, so the reader's buffer can be released here.
  std::free(slot.pixels);
  return picture;
}

}  // namespace

std::string pathIn(const std::string& dir, const std::string& name) {
  return (std::filesystem::path(dir) / name).string();
}

std::string entryFileName(std::size_t entry, const char* extension) {
  // With a three-letter extension, even a 20-digit number needs only 31 bytes, the closing zero
  // included.
  char name[32];
  std::snprintf(name, sizeof name, "entry-%02zu.%s", entry, extension);
  return name;
}

// A multimap keeps both files when two names give one number, as entry-7.png and entry-07.pcx do.
std::multimap<long, std::string> findEntryFiles(const std::string& dir) {
  std::multimap<long, std::string> found;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind("entry-", 0) != 0 || !(endsWith(name, ".png") || endsWith(name, ".pcx"))) continue;
    // Ten characters are not digits: six of "entry-" and four of the extension. "entry-07.png" has
    // 12, which leaves "07"; "entry-.png" leaves nothing and is skipped below.
    const std::string digits = name.substr(6, name.size() - 10);
    // At most five digits are let through, so stol gets no more than 99999 and cannot overflow a
    // long.
    if (digits.empty() || digits.size() > 5 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
      continue;
    found.emplace(std::stol(digits), name);
  }
  if (ec) throw dat::DataError("cannot read the folder " + dir + ": " + ec.message());
  return found;
}

dat::Picture readEntryPicture(const std::string& path, const rledat::PaletteBytes& palette) {
  // A PCX file's pixels are taken as indices just as they stand; the palette argument plays a part
  // only for PNG.
  if (endsWith(path, ".pcx")) return readPcxPicture(path);
  return dat::decodePngInPalette(dat::readFileBytes(path), path, palette);
}
