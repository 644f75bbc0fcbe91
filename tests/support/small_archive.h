// SPDX-License-Identifier: GPL-2.0-or-later
// The one small data file of the tests: entries 0 to 33 at a size near the
// one the game draws them, entrySize(e) (the planets at odd and even
// sizes), each in one colour of its own, entryColour(e), but for the title
// picture, a checker of many colours that begins with its own; a palette
// whose entries all differ; and the high-score tail the test gives (zeros
// by default).
#pragma once
#include <cstdint>

#include "datlib/archive_writer.h"
#include "res/rledat_layout.h"

namespace testfiles {

struct Size {
  int width, height;
};

inline Size entrySize(int entry) {
  switch (entry) {
    case 0:
    case 2:
    case 3:
    case 32: return {320, 200};
    case 1:
    case 33: return {160, 100};
    case 20: return {40, 30};
    case 21: return {44, 32};
    default: break;
  }
  if (entry >= 4 && entry <= 10) return {30 + 2 * entry, 21 + entry};
  if (entry >= 12 && entry <= 19) return {19, 10};
  return {27, 22};
}

inline std::uint8_t entryColour(int entry) { return static_cast<std::uint8_t>(100 + entry); }

inline std::uint8_t entryPixel(int entry, int x, int y) {
  if (entry != rledat::kTitleEntry) return entryColour(entry);
  return static_cast<std::uint8_t>((entryColour(entry) - 4 + x / 8 + y / 8) % 236 + 4);
}

inline dat::Archive smallArchive(const rledat::ScoreTail& tail = {}) {
  dat::Archive a;
  for (std::size_t i = 0; i < rledat::kPaletteColours; ++i) {
    a.palette[3 * i] = static_cast<std::uint8_t>(i % 64);
    a.palette[3 * i + 1] = static_cast<std::uint8_t>((i * 7) % 64);
    a.palette[3 * i + 2] = static_cast<std::uint8_t>((i / 4) % 64);
  }
  for (int e = 0; e < rledat::kEntryCount; ++e) {
    const Size s = entrySize(e);
    dat::Picture p{s.width, s.height, {}};
    for (int y = 0; y < s.height; ++y) {
      for (int x = 0; x < s.width; ++x) p.pixels.push_back(entryPixel(e, x, y));
    }
    a.entries.push_back(std::move(p));
  }
  a.scores = tail;
  return a;
}

}  // namespace testfiles
