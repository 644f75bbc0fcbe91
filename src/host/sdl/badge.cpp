// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/badge.h"

#include <algorithm>

#include "pc/rom_font.h"

namespace host::window {

namespace {
// Paints a one-line label into the caller's pixel buffer in two passes, the rimmed box and then
// the letters over it. Every measure scales with the area's height, and both passes clip to the
// area, so a label too long for it loses its ends instead of writing outside.
constexpr std::uint32_t kInk = 0xFFFFFF, kBox = 0x202020, kRim = 0x808080;
}

void drawBadge(std::uint32_t* out, int pitch, int w, int h, std::string_view text) {
  if (text.empty() || w <= 0 || h <= 0) return;
  // About one game row to a font pixel, as the game's own text.
  const int size = std::max(1, h / 200);
  const int pad = 3 * size;
  const int boxW = static_cast<int>(text.size()) * 8 * size + 2 * pad, boxH = 8 * size + 2 * pad;
  // An area lower than the box makes y0 negative: h = 10 gives boxH = 14 and y0 = -4, which the
  // loops clip.
  const int x0 = (w - boxW) / 2, y0 = std::min(h / 8, h - boxH);
  for (int y = std::max(y0, 0); y < std::min(y0 + boxH, h); ++y)
    for (int x = std::max(x0, 0); x < std::min(x0 + boxW, w); ++x) {
      const bool rim = x - x0 < size || x0 + boxW - 1 - x < size || y - y0 < size || y0 + boxH - 1 - y < size;
      out[static_cast<std::size_t>(y) * pitch + x] = rim ? kRim : kBox;
    }
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Masking keeps the glyph index within 0 to 127; a byte of 0xC1 draws as 0x41.
    const unsigned char c = static_cast<unsigned char>(text[i]) & 127;
    for (int gy = 0; gy < 8; ++gy) {
      const std::uint8_t bits = pc::kRomFont[c * 8 + gy];
      for (int gx = 0; gx < 8; ++gx) {
        if (!(bits & (0x80 >> gx))) continue;
        const int px = x0 + pad + (static_cast<int>(i) * 8 + gx) * size, py = y0 + pad + gy * size;
        for (int y = std::max(py, 0); y < std::min(py + size, h); ++y)
          for (int x = std::max(px, 0); x < std::min(px + size, w); ++x)
            out[static_cast<std::size_t>(y) * pitch + x] = kInk;
      }
    }
  }
}

}  // namespace host::window
