// SPDX-License-Identifier: GPL-2.0-or-later
// Text cells from the glyph table, the small 5x6 form and the text box.
#include <cstring>

#include "gfx/gfx.h"
#include "support/pc_fixture.h"

namespace {

// Draws with a made-up font on a window filled with 99, a value no test draws with, so
// countNot99() counts the painted pixels, background included. Each glyph is eight bytes, one per
// row, with the highest bit leftmost.
class TextDrawing : public testpc::PcTest {
 protected:
  void SetUp() override {
    PcTest::SetUp();
    // A font of our own: code 'A' all set, code 1 only glyph row 1, code 2
    // only columns 1, 3 and 5, code 3 a single pixel at glyph (7, 7).
    std::memset(font, 0, sizeof font);
    std::memset(font + 8 * 'A', 0xFF, 8);
    // Rows 1 and 5 of code 1 are set, the two rows the small form leaves out.
    font[8 * 1 + 1] = 0xFF;
    font[8 * 1 + 5] = 0xFF;
    for (int r = 0; r < 8; ++r) font[8 * 2 + r] = 0x40 | 0x10 | 0x04;
    font[8 * 3 + 7] = 0x01;
    game.romFont = font;
    std::fill(window(), window() + 65536, 99);
  }
  int countNot99(int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) n += at(x, y) != 99;
    return n;
  }
  std::uint8_t font[128 * 8];
};

TEST_F(TextDrawing, CharCellsPaintForegroundAndBackground) {
  drawChar(' ', 10, 10, 30, 4);
  drawChar('A', 18, 10, 30, 4);
  for (int y = 10; y < 18; ++y)
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(at(10 + x, y), 4);
      EXPECT_EQ(at(18 + x, y), 30);
    }
  EXPECT_EQ(countNot99(0, 0, 319, 199), 128);
}

TEST_F(TextDrawing, CodesWithoutAGlyphDrawBlank) {
  // The table ends at code 127, so these codes must not be used as an index into it.
  for (int code : {128, 200, 255}) {
    drawChar(static_cast<std::uint8_t>(code), 0, 0, 30, 4);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) ASSERT_EQ(at(x, y), 4) << code;
    drawSmallChar(static_cast<std::uint8_t>(code), 20, 0, 9);
    // A blank small cell still paints its 5 * 6 = 30 pixels, in colour 0.
    EXPECT_EQ(countNot99(20, 0, 24, 5), 30);
    EXPECT_EQ(at(20, 0), 0);
  }
  // Where char is signed, 0xC8 is negative, so drawText() must treat it as code 200 to get a blank
  // cell.
  const char high[] = {'A', static_cast<char>(0xC8), 0};
  drawText(high, 40, 40, 30, 4);
  EXPECT_EQ(at(40, 40), 30);
  EXPECT_EQ(at(48, 40), 4);
}

TEST_F(TextDrawing, TextAdvancesEightPixelsAndStopsAtTheEnd) {
  drawText("", 0, 0, 30, 4);
  EXPECT_EQ(countNot99(0, 0, 319, 199), 0);
  drawText("AA", 100, 50, 30, 4);
  EXPECT_EQ(countNot99(0, 0, 319, 199), 128);
  EXPECT_EQ(at(115, 57), 30);
  EXPECT_EQ(at(116, 57), 99);
}

TEST_F(TextDrawing, SmallCellsKeepFiveColumnsAndSixRows) {
  drawSmallText("AAA", 50, 20, 9);
  EXPECT_EQ(countNot99(0, 0, 319, 199), 15 * 6);
  EXPECT_EQ(countNot99(50, 20, 64, 25), 15 * 6);
  // Spaces repaint the same 90 pixels with 0, so small text can overwrite older text without a
  // separate erase.
  drawSmallText("   ", 50, 20, 0);
  EXPECT_EQ(countNot99(50, 20, 64, 25), 15 * 6);
  EXPECT_EQ(at(57, 22), 0);
}

TEST_F(TextDrawing, SmallCellsDropGlyphRowsOneAndFiveAndColumnsOneThreeFive) {
  drawSmallChar(1, 0, 0, 9);
  drawSmallChar(2, 10, 0, 9);
  drawSmallChar(3, 20, 0, 9);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 5; ++x) {
      EXPECT_EQ(at(x, y), 0);
      EXPECT_EQ(at(10 + x, y), 0);
      // Columns 0, 2, 4, 6, 7 and rows 0, 2, 3, 4, 6, 7 remain, so glyph pixel (7, 7) lands at
      // cell position (4, 5).
      EXPECT_EQ(at(20 + x, y), (x == 4 && y == 5) ? 9 : 0);
    }
}

TEST_F(TextDrawing, TextBoxIsThreeOutlinesAndTheText) {
  drawTextBox(129, 93, "AAAAAAA", 7);
  auto onOutline = [](int x, int y, int x1, int y1, int x2, int y2) {
    return (x >= x1 && x <= x2 && (y == y1 || y == y2)) || (y >= y1 && y <= y2 && (x == x1 || x == x2));
  };
  for (int y = 90; y < 110; ++y)
    for (int x = 125; x < 195; ++x) {
      int want = 99;
      if (onOutline(x, y, 129, 93, 191, 107) || onOutline(x, y, 131, 95, 189, 105)) want = 20;
      if (onOutline(x, y, 130, 94, 190, 106)) want = 25;
      // Seven letters of eight columns fill 133 to 188. Column 132 and row 96 inside the outlines
      // stay unpainted, while the right and bottom edges of the text touch the inner outline.
      if (x >= 133 && x <= 188 && y >= 97 && y <= 104) want = 30;
      ASSERT_EQ(at(x, y), want) << x << "," << y;
    }
}

}  // namespace
