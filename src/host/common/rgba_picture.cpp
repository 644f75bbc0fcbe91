// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/common/rgba_picture.h"

namespace host {

// Keeps an RGBA byte copy of the cached picture: changed runs are copied row by row, and the same
// rows are then merged into the rectangles returned. The buffer starts as zeros, so a pixel has
// alpha 0 until a change first writes it.
RgbaPicture::RgbaPicture() : rgba_(kBytes) {}

// The reference returned is to a member that the next call clears.
const std::vector<Rect>& RgbaPicture::update(const pc::Vga& vga, std::optional<CursorSpot> cursor) {
  changed_.clear();
  if (!cache_.update(vga, cursor)) return changed_;
  rows_.clear();
  const std::uint32_t* rgb = cache_.rgb();
  for (int y = 0; y < pc::kScreenHeight; ++y) {
    const RowChange& c = cache_.changes()[static_cast<std::size_t>(y)];
    if (c.empty()) continue;
    rows_.push_back({y, c});
    for (int k = 0; k < c.count; ++k) {
      const Span run = c.runs[static_cast<std::size_t>(k)];
      for (int x = run.first; x < run.end; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * pc::kScreenWidth + static_cast<std::size_t>(x);
        const std::uint32_t p = rgb[i];
        // 0x123456 becomes the bytes 12 34 56 FF.
        rgba_[4 * i] = static_cast<std::uint8_t>(p >> 16);
        rgba_[4 * i + 1] = static_cast<std::uint8_t>(p >> 8);
        rgba_[4 * i + 2] = static_cast<std::uint8_t>(p);
        rgba_[4 * i + 3] = 255;
      }
    }
  }
  changed_ = mergeRects(rows_, kMostRects);
  return changed_;
}

}  // namespace host
