// SPDX-License-Identifier: GPL-2.0-or-later
// An indexed picture being drawn. Drawing outside it is dropped, so shapes
// may run off its edges.
#pragma once
#include <cstdint>
#include <vector>

#include "datlib/archive_writer.h"

namespace art {

// A rectangle of a picture, both corners included.
struct PixelBox {
  int x0, y0, x1, y1;
  bool meets(const PixelBox& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
};

class Canvas {
 public:
  Canvas(int width, int height, std::uint8_t fill = 0);

  int width() const { return width_; }
  int height() const { return height_; }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  // Outside the canvas reads as colour 0.
  std::uint8_t get(int x, int y) const { return inside(x, y) ? pixels_[index(x, y)] : 0; }
  void set(int x, int y, std::uint8_t c) {
    if (inside(x, y)) pixels_[index(x, y)] = c;
  }

  // Rectangles take both corners inclusive.
  void fill(int x0, int y0, int x1, int y1, std::uint8_t c);
  void frame(int x0, int y0, int x1, int y1, std::uint8_t c);
  void hline(int x0, int x1, int y, std::uint8_t c) { fill(x0, y, x1, y, c); }
  void vline(int x, int y0, int y1, std::uint8_t c) { fill(x, y0, x, y1, c); }
  void line(int x0, int y0, int x1, int y1, std::uint8_t c);
  // Copies src with its top left at (x, y); colour 0 is skipped if asked.
  void blit(const Canvas& src, int x, int y, bool skipZero = false);
  Canvas crop(int x, int y, int w, int h) const;

  dat::Picture toPicture() const;
  static Canvas fromPicture(const dat::Picture& p);
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

 private:
  std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace art
