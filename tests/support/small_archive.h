// SPDX-License-Identifier: GPL-2.0-or-later
// A small data file for runs of the whole game: entries 0 to 33 at the sizes
// the game draws them, each in a pattern and colour range of its own, and a
// palette whose entries all differ.
#pragma once
#include "datlib/archive_writer.h"

namespace testfiles {

inline dat::Archive smallArchive() {
  dat::Archive a;
  for (int i = 0; i < 256; ++i) {
    a.palette[3 * i] = static_cast<std::uint8_t>(i % 64);
    a.palette[3 * i + 1] = static_cast<std::uint8_t>((i * 7) % 64);
    a.palette[3 * i + 2] = static_cast<std::uint8_t>((i / 4) % 64);
  }
  for (int e = 0; e < 34; ++e) {
    int w = 320, h = 200;
    if (e == 1) w = 160, h = 85;
    if (e >= 4 && e <= 10) w = 100, h = 100;
    if (e >= 11 && e <= 19) w = 20, h = 11;
    if (e == 20 || e == 21) w = 40, h = 20;
    if (e >= 22 && e <= 31) w = 27, h = 23;
    dat::Picture p{w, h, {}};
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) p.pixels.push_back(static_cast<std::uint8_t>(4 + (x / 8 + y / 8 + 7 * e) % 236));
    }
    a.entries.push_back(std::move(p));
  }
  return a;
}

}  // namespace testfiles
