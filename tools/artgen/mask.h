// SPDX-License-Identifier: GPL-2.0-or-later
// A one-bit shape (text, a logo, a glow) to be painted onto a canvas.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "artgen/canvas.h"

namespace art {

struct Mask {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> on;

  Mask() = default;
  Mask(int w, int h) : width(w), height(h), on(static_cast<std::size_t>(w) * h, 0) {}
  bool at(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && on[static_cast<std::size_t>(y) * width + x];
  }
  void put(int x, int y) {
    if (x >= 0 && y >= 0 && x < width && y < height) on[static_cast<std::size_t>(y) * width + x] = 1;
  }
};

// The shape grown by r pixels (a square neighbourhood, corners cut when r > 1),
// with a margin of r all round so nothing is lost.
Mask grow(const Mask& m, int r);
// The shape with its holes filled: every clear pixel that no path of clear
// pixels, side by side, joins to the edge.
Mask filled(const Mask& m);
// Each set pixel becomes a block of sx by sy.
Mask scaled(const Mask& m, int sx, int sy);
// Set pixels side by side, with `gap` clear columns between.
Mask joined(const std::vector<Mask>& parts, int gap);

// Paints the set pixels with their top left at (x, y); the colour function
// is asked with the pixel's place inside the mask.
void paint(Canvas& c, const Mask& m, int x, int y, std::uint8_t colour);
void paint(Canvas& c, const Mask& m, int x, int y, const std::function<std::uint8_t(int, int)>& colour);

}  // namespace art
