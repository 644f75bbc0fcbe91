// SPDX-License-Identifier: GPL-2.0-or-later
#include "artgen/text.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "pc/rom_font.h"

namespace art {

// Turns text into masks, either from the fixed 8x8 ROM font or from a sheet of letters with widths
// of their own, joined with a gap.
Mask romText(std::string_view text, int sx, int sy) {
  Mask m(static_cast<int>(text.size()) * 8, 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Codes from 128 up fold onto the lower half, 0xC1 to 'A', which keeps the index inside 128
    // glyphs.
    const unsigned code = static_cast<unsigned char>(text[i]) & 0x7F;
    for (int row = 0; row < 8; ++row) {
      const std::uint8_t bits = pc::kRomFont[code * 8 + row];
      // The top bit is the leftmost pixel.
      for (int col = 0; col < 8; ++col)
        if (bits & (0x80 >> col)) m.put(static_cast<int>(i) * 8 + col, row);
    }
  }
  return sx == 1 && sy == 1 ? m : scaled(m, sx, sy);
}

Mask sheetText(const GlyphSheet& sheet, std::string_view text, int gap) {
  std::vector<Mask> parts;
  for (char ch : text) {
    if (ch == ' ') {
      const auto a = sheet.find('A');
      // Without an 'A' in the sheet a space is 8 wide, so it never throws.
      parts.emplace_back(a == sheet.end() ? 8 : a->second.width, 1);
      continue;
    }
    const auto it = sheet.find(ch);
    if (it == sheet.end()) throw std::runtime_error(std::string("logo font has no '") + ch + "'");
    parts.push_back(it->second);
  }
  return joined(parts, gap);
}

}  // namespace art
