// SPDX-License-Identifier: GPL-2.0-or-later
#include "pc/text_screen.h"

#include <algorithm>

#include "pc/rom_font.h"

namespace pc {

// Keeps the cursor inside the grid as text is written, and turns the cells into pixels. Both LF
// and the wrap after the last column go through lineFeed, which scrolls when the cursor is on the
// bottom row. toRgb only reads the cells and draws no cursor.
void TextScreen::lineFeed() {
  if (row_ + 1 < kTextRows) {
    ++row_;
    return;
  }
  // The top line goes; the new bottom one is blank.
  std::copy(cells_.begin() + kTextColumns, cells_.end(), cells_.begin());
  std::fill(cells_.end() - kTextColumns, cells_.end(), TextCell{});
}

void TextScreen::teletype(std::uint8_t ch) {
  switch (ch) {
    case '\r': column_ = 0; return;
    case '\n': lineFeed(); return;
    case '\b':
      if (column_ > 0) --column_;
      return;
    case '\a': return;
    case '\t':
      // Writes at least one blank: column 3 takes five to reach 8, and column 79 wraps to 0, which
      // also ends the loop.
      do teletype(' ');
      while (column_ % 8 != 0);
      return;
    default: break;
  }
  cells_[at(column_, row_)].ch = ch;
  if (++column_ == kTextColumns) {
    column_ = 0;
    lineFeed();
  }
}

void TextScreen::toRgb(const std::uint32_t* colours, std::uint32_t* out) const {
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      const TextCell& c = cell(column, row);
      const std::uint32_t ink = colours[c.attribute & 0x0F];
      // Attribute 1Eh gives ink 14 on paper 1; bit 7 is ignored.
      const std::uint32_t paper = colours[c.attribute >> 4 & 0x07];
      for (int y = 0; y < kCellSize; ++y) {
        const std::uint8_t bits = c.ch < 128 ? kRomFont[c.ch * kCellSize + y] : 0;
        std::uint32_t* line = out + (row * kCellSize + y) * kTextWidth + column * kCellSize;
        for (int x = 0; x < kCellSize; ++x) line[x] = bits & (0x80 >> x) ? ink : paper;
      }
    }
  }
}

}  // namespace pc
