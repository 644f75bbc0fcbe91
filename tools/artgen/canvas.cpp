// SPDX-License-Identifier: GPL-2.0-or-later
#include "artgen/canvas.h"

#include <algorithm>
#include <cstdlib>

namespace art {

// Draws into a row-major buffer of one palette index per pixel. Lines, copies and crops go through
// set and get, which check bounds, while fill clips its rectangle first and writes the buffer
// directly; frame is built from fill through hline and vline.
Canvas::Canvas(int width, int height, std::uint8_t fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill) {}

void Canvas::fill(int x0, int y0, int x1, int y1, std::uint8_t c) {
  // The loops only count upwards, so corners given in the wrong order are swapped first.
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  for (int y = std::max(y0, 0); y <= std::min(y1, height_ - 1); ++y)
    for (int x = std::max(x0, 0); x <= std::min(x1, width_ - 1); ++x) pixels_[index(x, y)] = c;
}

void Canvas::frame(int x0, int y0, int x1, int y1, std::uint8_t c) {
  hline(x0, x1, y0, c);
  hline(x0, x1, y1, c);
  vline(x0, y0, y1, c);
  vline(x1, y0, y1, c);
}

void Canvas::line(int x0, int y0, int x1, int y1, std::uint8_t c) {
  // Bresenham's line, with dy kept negative so that err balances both axes and one pass may step
  // x, y or both. From (0,0) to (2,1) err starts at 1 and the pixels are (0,0), (1,1) and (2,1).
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    set(x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void Canvas::blit(const Canvas& src, int x, int y, bool skipZero) {
  for (int sy = 0; sy < src.height(); ++sy)
    for (int sx = 0; sx < src.width(); ++sx) {
      const std::uint8_t c = src.get(sx, sy);
      if (!(skipZero && c == 0)) set(x + sx, y + sy, c);
    }
}

Canvas Canvas::crop(int x, int y, int w, int h) const {
  Canvas out(w, h);
  for (int cy = 0; cy < h; ++cy)
    for (int cx = 0; cx < w; ++cx) out.set(cx, cy, get(x + cx, y + cy));
  return out;
}

dat::Picture Canvas::toPicture() const { return dat::Picture{width_, height_, pixels_}; }

Canvas Canvas::fromPicture(const dat::Picture& p) {
  Canvas out(p.width, p.height);
  // Replaces the zeroed buffer outright, so p.pixels must hold width times height bytes for index
  // to stay in range.
  out.pixels_ = p.pixels;
  return out;
}

}  // namespace art
