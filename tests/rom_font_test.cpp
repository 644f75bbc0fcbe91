// SPDX-License-Identifier: GPL-2.0-or-later
// The ROM glyphs: every printable character is drawn and tells itself apart,
// letters and digits leave their spacing column free, and the digits still
// differ from one another in the small score text, which keeps only glyph
// rows 0, 2, 3, 4, 6, 7 and columns 0, 2, 4, 6, 7.
#include "pc/rom_font.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

namespace {

using Glyph = std::array<std::uint8_t, 8>;

Glyph glyph(int code) {
  Glyph g{};
  for (int r = 0; r < 8; ++r) g[r] = pc::kRomFont[code * 8 + r];
  return g;
}

bool blank(const Glyph& g) {
  for (std::uint8_t row : g)
    if (row != 0) return false;
  return true;
}

std::string name(int code) { return std::to_string(code) + " '" + static_cast<char>(code) + "'"; }

// The 5x6 small cell of a glyph, one 5-bit row each, leftmost cell column in
// the highest bit.
std::array<std::uint8_t, 6> reduced(int code) {
  constexpr int kRows[6] = {0, 2, 3, 4, 6, 7};
  constexpr std::uint8_t kColumnMasks[5] = {0x80, 0x20, 0x08, 0x02, 0x01};
  std::array<std::uint8_t, 6> cell{};
  for (int r = 0; r < 6; ++r) {
    const std::uint8_t row = pc::kRomFont[code * 8 + kRows[r]];
    for (std::uint8_t mask : kColumnMasks) cell[r] = static_cast<std::uint8_t>(cell[r] << 1 | ((row & mask) ? 1 : 0));
  }
  return cell;
}

TEST(RomFont, NulAndSpaceAreBlank) {
  EXPECT_TRUE(blank(glyph(0)));
  EXPECT_TRUE(blank(glyph(' ')));
}

TEST(RomFont, EveryPrintableGlyphHasPixels) {
  for (int c = 33; c <= 126; ++c) EXPECT_FALSE(blank(glyph(c))) << name(c);
}

TEST(RomFont, NoTwoPrintableGlyphsAreAlike) {
  for (int a = 32; a <= 126; ++a)
    for (int b = a + 1; b <= 126; ++b) EXPECT_NE(glyph(a), glyph(b)) << name(a) << " and " << name(b);
}

TEST(RomFont, LettersAndDigitsLeaveColumnSevenClear) {
  const std::pair<int, int> ranges[] = {{'0', '9'}, {'A', 'Z'}, {'a', 'z'}};
  for (auto [first, last] : ranges)
    for (int c = first; c <= last; ++c)
      for (int r = 0; r < 8; ++r) EXPECT_EQ(glyph(c)[r] & 0x01, 0) << name(c) << " row " << r;
}

// Capitals and digits stand on row 6, so lines of text stacked eight pixels
// apart keep a gap between them.
TEST(RomFont, CapitalsAndDigitsLeaveRowSevenClear) {
  for (int c = '0'; c <= 'Z'; ++c) {
    if (c > '9' && c < 'A') continue;
    EXPECT_EQ(glyph(c)[7], 0) << name(c);
  }
}

TEST(RomFont, DigitsStayDistinctInTheSmallCell) {
  for (int a = '0'; a <= '9'; ++a) {
    const auto cell = reduced(a);
    EXPECT_NE(cell, decltype(cell){}) << name(a) << " vanishes";
    for (int b = a + 1; b <= '9'; ++b) EXPECT_NE(cell, reduced(b)) << name(a) << " and " << name(b);
  }
}

}  // namespace
