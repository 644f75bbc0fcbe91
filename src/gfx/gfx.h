// SPDX-License-Identifier: GPL-2.0-or-later
// Drawing surface and primitives, palette and fades, text, and the BIOS video
// services beneath them.
#pragma once
#include <cstdint>

#include "base/game_state.h"

// Video services (INT 10h).
void setVideoMode(std::int16_t mode);
void setDisplayPage(std::int16_t page);

// Surface and primitives. Pixel (x, y) is byte (y * 320 + x) mod 65536 of
// the window; nothing is clipped.
void useScreenSurface();
void clearSurface(std::int16_t colour);
void putPixel(std::int16_t x, std::int16_t y, std::int16_t colour);
std::int16_t getPixel(std::int16_t x, std::int16_t y);
void drawHLine(std::int16_t x1, std::int16_t y, std::int16_t x2, std::int16_t colour);
void drawVLine(std::int16_t x, std::int16_t y1, std::int16_t y2, std::int16_t colour);
void drawBox(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::int16_t colour,
             std::int16_t filled);
void drawImage(std::int16_t x, std::int16_t y, Image image);
void eraseImage(std::int16_t x, std::int16_t y, Image image, std::int16_t colour);
void grabImage(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, Image target, Image* size);
void allocBackBuffer();
void presentBackBuffer();
void freeBackBuffer();

// Palette, retrace and fades.
void setColor(std::int16_t red, std::int16_t green, std::int16_t blue, std::int16_t index);
void readColor(std::int16_t index);
void waitRetrace();
void waitRetraces(int count);
void setPalette(Palette palette);
void fadeOut();
void fadeIn(Palette palette);

// Text from the ROM glyphs, straight into the display window. Codes 128 to
// 255 have no glyph and draw as blank cells.
void drawChar(std::uint8_t code, std::int16_t x, std::int16_t y, std::int16_t foreground, std::int16_t background);
void drawText(const char* text, std::int16_t x, std::int16_t y, std::int16_t foreground, std::int16_t background);
void drawSmallChar(std::uint8_t code, std::int16_t x, std::int16_t y, std::int16_t colour);
void drawSmallText(const char* text, std::int16_t x, std::int16_t y, std::int16_t colour);
void drawTextBox(std::int16_t x, std::int16_t y, const char* text, std::int16_t length);
