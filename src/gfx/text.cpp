// SPDX-License-Identifier: GPL-2.0-or-later
// Text from the ROM glyphs, written straight into the display window. Every
// routine paints its whole cell, so text needs no erasing before a redraw.
#include "gfx/gfx.h"
#include "gfx/span.h"
#include "pc/dos.h"

namespace {
constexpr std::uint8_t kBlankGlyph[8] = {};

// Port: the ROM has glyphs for codes 0 to 127 only, and the DOS game drew
// codes from 128 up out of whatever memory followed the table. They draw
// blank here, so an initial typed as any byte shows as a clean cell.
const std::uint8_t* glyph(std::uint8_t code) { return code < pc::kFontGlyphs ? game.romFont + 8 * code : kBlankGlyph; }

// The small cell keeps glyph rows 0, 2, 3, 4, 6, 7 and columns 0, 2, 4, 6, 7.
constexpr int kSmallRows[6] = {0, 2, 3, 4, 6, 7};
constexpr std::uint8_t kSmallColumns[5] = {0x80, 0x20, 0x08, 0x02, 0x01};
}  // namespace

void drawChar(std::uint8_t code, std::int16_t x, std::int16_t y, std::int16_t foreground, std::int16_t background) {
  const std::uint8_t* rows = glyph(code);
  const auto fg = static_cast<std::uint8_t>(foreground), bg = static_cast<std::uint8_t>(background);
  for (int r = 0; r < 8; ++r) {
    std::uint16_t offset = pixelOffset(x, static_cast<std::int16_t>(y + r));
    for (int bit = 0x80; bit != 0; bit >>= 1) game.vgaMemory[offset++] = (rows[r] & bit) ? fg : bg;
  }
}

void drawText(const char* text, std::int16_t x, std::int16_t y, std::int16_t foreground, std::int16_t background) {
  for (int i = 0; text[i] != 0; ++i)
    drawChar(static_cast<std::uint8_t>(text[i]), static_cast<std::int16_t>(x + 8 * i), y, foreground, background);
}

void drawSmallChar(std::uint8_t code, std::int16_t x, std::int16_t y, std::int16_t colour) {
  const std::uint8_t* rows = glyph(code);
  const auto c = static_cast<std::uint8_t>(colour);
  for (int r = 0; r < 6; ++r) {
    std::uint16_t offset = pixelOffset(x, static_cast<std::int16_t>(y + r));
    for (const std::uint8_t mask : kSmallColumns) game.vgaMemory[offset++] = (rows[kSmallRows[r]] & mask) ? c : 0;
  }
}

void drawSmallText(const char* text, std::int16_t x, std::int16_t y, std::int16_t colour) {
  for (int i = 0; text[i] != 0; ++i)
    drawSmallChar(static_cast<std::uint8_t>(text[i]), static_cast<std::int16_t>(x + 5 * i), y, colour);
}

void drawTextBox(std::int16_t x, std::int16_t y, const char* text, std::int16_t length) {
  const int w = 8 * length;
  auto at = [](int v) { return static_cast<std::int16_t>(v); };
  drawBox(x, y, at(x + w + 6), at(y + 14), 20, 0);
  drawBox(at(x + 1), at(y + 1), at(x + w + 5), at(y + 13), 25, 0);
  drawBox(at(x + 2), at(y + 2), at(x + w + 4), at(y + 12), 20, 0);
  drawText(text, at(x + 4), at(y + 4), 30, 4);
}
