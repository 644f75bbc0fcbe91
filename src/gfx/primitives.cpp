// SPDX-License-Identifier: GPL-2.0-or-later
// The drawing surface and its primitives. Nothing is clipped: coordinates
// outside the screen reach into neighbouring rows and the hidden tail.
#include <cstdlib>
#include <cstring>

#include "base/game_end.h"
#include "gfx/gfx.h"
#include "gfx/span.h"

void useScreenSurface() { game.surface = game.vgaMemory; }

// 64000 bytes are the 200 visible rows of 320; the hidden tail keeps its contents.
void clearSurface(std::int16_t colour) { std::memset(game.surface, static_cast<std::uint8_t>(colour), 64000); }

void putPixel(std::int16_t x, std::int16_t y, std::int16_t colour) {
  game.surface[pixelOffset(x, y)] = static_cast<std::uint8_t>(colour);
}

std::int16_t getPixel(std::int16_t x, std::int16_t y) { return game.surface[pixelOffset(x, y)]; }

void drawHLine(std::int16_t x1, std::int16_t y, std::int16_t x2, std::int16_t colour) {
  // Both ends are painted, hence the 1: x1 = 10 and x2 = 12 give three pixels. With x2 below x1
  // the count is zero or less and fillSpan does nothing.
  fillSpan(game.surface, pixelOffset(x1, y), x2 - x1 + 1, static_cast<std::uint8_t>(colour));
}

void drawVLine(std::int16_t x, std::int16_t y1, std::int16_t y2, std::int16_t colour) {
  std::uint16_t offset = pixelOffset(x, y1);
  // Row y2 itself is not painted: y1 = 10 and y2 = 14 cover rows 10 to 13. In drawBox the bottom
  // line supplies that last row.
  for (int n = y2 - y1; n > 0; --n) {
    game.surface[offset] = static_cast<std::uint8_t>(colour);
    offset = static_cast<std::uint16_t>(offset + 320);
  }
}

void drawBox(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::int16_t colour,
             std::int16_t filled) {
  // Only the value 1 fills; any other value draws the outline.
  if (filled == 1) {
    for (int y = y1; y <= y2; ++y) drawHLine(x1, static_cast<std::int16_t>(y), x2, colour);
    return;
  }
  drawHLine(x1, y1, x2, colour);
  drawHLine(x1, y2, x2, colour);
  drawVLine(x1, y1, y2, colour);
  drawVLine(x2, y1, y2, colour);
}

void drawImage(std::int16_t x, std::int16_t y, Image image) {
  if (image.width <= 0 || image.height <= 0 || !image.pixels) return;
  std::uint16_t offset = pixelOffset(x, y);
  const std::uint8_t* row = image.pixels;
  for (int r = 0; r < image.height; ++r) {
    copySpan(game.surface, offset, row, image.width);
    // Image rows are packed with no padding, while surface rows are 320 apart, so the two
    // positions advance by different amounts.
    row += image.width;
    offset = static_cast<std::uint16_t>(offset + 320);
  }
}

void eraseImage(std::int16_t x, std::int16_t y, Image image, std::int16_t colour) {
  // Only the image's size is used here, so its pixels may be null.
  if (image.width <= 0 || image.height <= 0) return;
  std::uint16_t offset = pixelOffset(x, y);
  for (int r = 0; r < image.height; ++r) {
    fillSpan(game.surface, offset, image.width, static_cast<std::uint8_t>(colour));
    offset = static_cast<std::uint16_t>(offset + 320);
  }
}

void grabImage(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, Image target, Image* size) {
  // The right and bottom edges are exclusive: x1 = 10 and x2 = 26 give 16 columns, 10 to 25.
  const int width = x2 - x1, height = y2 - y1;
  // The size is stored even when nothing is copied, so size must not be null. The target's own
  // width and height are not consulted; its pixels need room for width times height bytes.
  size->width = static_cast<std::int16_t>(width);
  size->height = static_cast<std::int16_t>(height);
  if (width <= 0 || height <= 0 || !target.pixels) return;
  std::uint8_t* out = target.pixels;
  for (int r = 0; r < height; ++r) {
    std::uint16_t offset = pixelOffset(x1, static_cast<std::int16_t>(y1 + r));
    for (int c = 0; c < width; ++c) *out++ = game.surface[offset++];
  }
}

void allocBackBuffer() {
  game.backBuffer = static_cast<std::uint8_t*>(std::malloc(64000));
  if (!game.backBuffer) fatalExit("Error: Not enough memory!", ExitKind::error);
}

void presentBackBuffer() {
  if (game.backBuffer) std::memcpy(game.vgaMemory, game.backBuffer, 64000);
}

void freeBackBuffer() {
  std::free(game.backBuffer);
  // The null makes presentBackBuffer do nothing and a second free harmless. game.surface is not
  // changed, so it must not be drawn to if it still points at the freed buffer.
  game.backBuffer = nullptr;
}
