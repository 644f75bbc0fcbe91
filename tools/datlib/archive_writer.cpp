// SPDX-License-Identifier: GPL-2.0-or-later
#include "datlib/archive_writer.h"

#include <cstdio>

namespace dat {

namespace {
// Builds an archive file in memory: magic, word, palette, entries, then scores, with numbers
// stored low byte first. Each entry's pixels are run-length coded before its header is written,
// because the header opens with the coded length.
void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, static_cast<std::uint16_t>(v));
  put16(out, static_cast<std::uint16_t>(v >> 16));
}
}  // namespace

std::vector<std::uint8_t> encodeRle(const std::uint8_t* pixels, std::size_t count) {
  std::vector<std::uint8_t> out;
  std::size_t i = 0;
  while (i < count) {
    const std::uint8_t v = pixels[i];
    std::size_t run = 1;
    while (i + run < count && run < 63 && pixels[i + run] == v) ++run;
    // A byte with both top bits set announces a run, its low six bits the count, hence the limit
    // of 63. Three 5s become C3 05, a lone 5 stays 05, but a lone C8 must become C1 C8 or it would
    // read as a count.
    if (run == 1 && (v & 0xC0) != 0xC0) {
      out.push_back(v);
    } else {
      out.push_back(static_cast<std::uint8_t>(0xC0 | run));
      out.push_back(v);
    }
    i += run;
  }
  return out;
}

std::vector<std::uint8_t> serialize(const Archive& archive) {
  std::vector<std::uint8_t> out(archive.magic.begin(), archive.magic.end());
  put16(out, archive.word6);
  out.insert(out.end(), archive.palette.begin(), archive.palette.end());
  for (const Picture& p : archive.entries) {
    const std::vector<std::uint8_t> rle = encodeRle(p.pixels.data(), p.pixels.size());
    put32(out, static_cast<std::uint32_t>(rle.size()));
    // Sizes are stored less one, 320 as 319, so a width or height must be at least 1.
    put16(out, static_cast<std::uint16_t>(p.width - 1));
    put16(out, static_cast<std::uint16_t>(p.height - 1));
    out.insert(out.end(), rle.begin(), rle.end());
  }
  out.insert(out.end(), archive.scores.begin(), archive.scores.end());
  return out;
}

}  // namespace dat
