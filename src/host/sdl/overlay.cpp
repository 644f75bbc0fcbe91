// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/overlay.h"

#include <algorithm>
#include <cstddef>

#include "pc/rom_font.h"

namespace host::window {

namespace {
// Draws lines of text in a rimmed box straight into a pixel buffer, and finds which character lies
// under a point. Both work from the same computed placement, so a hit matches what was drawn only
// when given the same area size and overlay.
constexpr std::uint32_t kInk = 0xFFFFFF, kBox = 0x202020, kRim = 0x808080, kBar = 0x304C8C;

// Where the box and its text go in an area of w x h.
struct Place {
  int size = 1;  // screen pixels to a font pixel
  int pad = 3;
  int x0 = 0, y0 = 0, boxW = 0, boxH = 0;
  // Eight glyph rows and a gap of two, in font pixels.
  int lineStep() const { return 10 * size; }
  int textX() const { return x0 + pad; }
  int lineY(int line) const { return y0 + pad + line * lineStep(); }
};

Place place(int w, int h, const Overlay& o) {
  std::size_t columns = 0;
  for (const std::string& l : o.lines) columns = std::max(columns, l.size());
  const int lines = static_cast<int>(o.lines.size());
  Place p;
  // About one game row to a font pixel, as the game's own text, unless the
  // lines would not fit across.
  const int across = static_cast<int>(columns) * 8 + 6;
  // For 640x400 and 30 columns, across is 246 and both limits give 2, so the box is 492 wide at x
  // 74.
  p.size = std::max(1, std::min(h / 200, w / std::max(across, 1)));
  p.pad = 3 * p.size;
  p.boxW = static_cast<int>(columns) * 8 * p.size + 2 * p.pad;
  // The last line has no gap below it, hence the two font pixels taken off.
  p.boxH = lines * p.lineStep() - 2 * p.size + 2 * p.pad;
  p.x0 = (w - p.boxW) / 2;
  // An eighth of the way down, or higher if the box would pass the bottom; y0 goes negative for a
  // box taller than the area, and fill clips it.
  p.y0 = std::min(h / 8, h - p.boxH);
  return p;
}

// x1 and y1 are exclusive and pitch counts pixels, not bytes. The outer max keeps the end from
// falling before the start when the rectangle lies outside the area.
void fill(std::uint32_t* out, int pitch, int w, int h, int x0, int y0, int x1, int y1, std::uint32_t colour) {
  for (int y = std::max(y0, 0); y < std::min(y1, h); ++y)
    std::fill(out + static_cast<std::ptrdiff_t>(y) * pitch + std::max(x0, 0),
              out + static_cast<std::ptrdiff_t>(y) * pitch + std::max(std::min(x1, w), std::max(x0, 0)), colour);
}
}  // namespace

void drawOverlay(std::uint32_t* out, int pitch, int w, int h, const Overlay& overlay) {
  if (overlay.lines.empty() || w <= 0 || h <= 0) return;
  const Place p = place(w, h, overlay);
  const int s = p.size;
  fill(out, pitch, w, h, p.x0, p.y0, p.x0 + p.boxW, p.y0 + p.boxH, kRim);
  fill(out, pitch, w, h, p.x0 + s, p.y0 + s, p.x0 + p.boxW - s, p.y0 + p.boxH - s, kBox);
  for (std::size_t line = 0; line < overlay.lines.size(); ++line) {
    const int top = p.lineY(static_cast<int>(line));
    // A lit that matches no line leaves all of them without a bar.
    if (static_cast<int>(line) == overlay.lit)
      fill(out, pitch, w, h, p.x0 + 2 * s, top - s, p.x0 + p.boxW - 2 * s, top + 9 * s, kBar);
    const std::string& text = overlay.lines[line];
    for (std::size_t i = 0; i < text.size(); ++i) {
      // Each byte takes one column, and the mask keeps the font index below 128.
      const unsigned char c = static_cast<unsigned char>(text[i]) & 127;
      for (int gy = 0; gy < 8; ++gy) {
        const std::uint8_t bits = pc::kRomFont[c * 8 + gy];
        for (int gx = 0; gx < 8; ++gx) {
          // The highest bit is the leftmost pixel.
          if (!(bits & (0x80 >> gx))) continue;
          const int px = p.textX() + (static_cast<int>(i) * 8 + gx) * s, py = top + gy * s;
          fill(out, pitch, w, h, px, py, px + s, py + s, kInk);
        }
      }
    }
  }
}

std::optional<OverlayCell> overlayCellAt(int w, int h, const Overlay& overlay, int x, int y) {
  if (overlay.lines.empty() || w <= 0 || h <= 0) return std::nullopt;
  const Place p = place(w, h, overlay);
  const int dx = x - p.textX(), dy = y - p.lineY(0) + p.size;
  // Must come before the division, which rounds towards zero and would put points just outside
  // into line or column 0.
  if (dx < 0 || dy < 0) return std::nullopt;
  // A line owns the gap above it as well as its glyphs.
  const OverlayCell cell{dy / p.lineStep(), dx / (8 * p.size)};
  if (cell.line >= static_cast<int>(overlay.lines.size())) return std::nullopt;
  if (cell.column >= static_cast<int>(overlay.lines[static_cast<std::size_t>(cell.line)].size())) return std::nullopt;
  return cell;
}

}  // namespace host::window
