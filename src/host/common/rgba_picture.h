// SPDX-License-Identifier: GPL-2.0-or-later
// The picture as a canvas takes it, RGBA bytes in memory order, brought up
// to date only where the display changed (see PictureCache), with the
// rectangles of 320x200 that changed, for the page to put and redraw those
// alone.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "host/common/picture_cache.h"
#include "host/common/rect_merge.h"
#include "pc/vga.h"

namespace host {

class RgbaPicture {
 public:
  static constexpr std::size_t kBytes = pc::kVisibleSize * 4;
  // Past this many rectangles, one box round them all is cheaper to redraw.
  static constexpr std::size_t kMostRects = 64;

  RgbaPicture();
  // Brings the picture up to date with `vga` and the cursor (none when it
  // is hidden); returns the rectangles that changed, none if nothing did.
  const std::vector<Rect>& update(const pc::Vga& vga, std::optional<CursorSpot> cursor);
  const std::uint8_t* rgba() const { return rgba_.data(); }

 private:
  PictureCache cache_;
  std::vector<std::uint8_t> rgba_;
  std::vector<MadeRow> rows_;
  std::vector<Rect> changed_;
};

}  // namespace host
