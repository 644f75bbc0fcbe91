// SPDX-License-Identifier: GPL-2.0-or-later
// The VGA's text screen (mode 3, at B800:0000 on the PC): 80x25 cells, a
// character and a colour each, and the cursor where the BIOS teletype
// writes next. This PC's ROM holds only 8x8 glyphs, so its text mode shows
// them as a CGA shows mode 3: 8x8 cells in 640x200, the same height as mode
// 13h's 320x200, so that the monitor shows both in the same 4:3 picture.
#pragma once
#include <array>
#include <cstdint>

namespace pc {

inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 25;
inline constexpr int kCellSize = 8;
inline constexpr int kTextWidth = kTextColumns * kCellSize;
inline constexpr int kTextHeight = kTextRows * kCellSize;
// Light grey on black: what the mode set and DOS's console write in.
inline constexpr std::uint8_t kPlainAttribute = 0x07;

struct TextCell {
  std::uint8_t ch = ' ';
  std::uint8_t attribute = kPlainAttribute;
};

class TextScreen {
 public:
  // As the mode set leaves it: every cell blank, grey on black, and the
  // cursor at the top left.
  void clear() { *this = TextScreen{}; }
  // The BIOS teletype (INT 10h function 0Eh): CR goes to the line's start,
  // LF a line down, BS a cell back, BEL shows nothing, and any other code
  // puts its glyph at the cursor in the cell's colour and moves on, to the
  // next line after the last column; past the last line the screen
  // scrolls up. A tab goes to the next column that is a multiple of 8, as
  // DOS's console wrote it.
  void teletype(std::uint8_t ch);

  const TextCell& cell(int column, int row) const { return cells_[at(column, row)]; }
  int cursorColumn() const { return column_; }
  int cursorRow() const { return row_; }

  // The screen as the monitor shows it: kTextWidth x kTextHeight values of
  // 0xRRGGBB, each cell its ROM glyph (blank from code 128 up, which the
  // ROM does not hold) in its attribute's low four bits on its bits 4 to 6,
  // through `colours`, the colour table by index as the screen shows it.
  void toRgb(const std::uint32_t* colours, std::uint32_t* out) const;

 private:
  static std::size_t at(int column, int row) {
    return static_cast<std::size_t>(row) * kTextColumns + static_cast<std::size_t>(column);
  }
  void lineFeed();

  std::array<TextCell, static_cast<std::size_t>(kTextColumns* kTextRows)> cells_{};
  int column_ = 0;
  int row_ = 0;
};

}  // namespace pc
