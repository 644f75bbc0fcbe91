// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/picture_cache.h"

#include <algorithm>
#include <cstring>

#include "host/common/cursor_arrow.h"

namespace host::window {

namespace {
// The runs of bytes of one row that differ.
RowChange difference(const std::uint8_t* now, const std::uint8_t* was) {
  RowChange c;
  for (int x = 0; x < pc::kScreenWidth;) {
    if (now[x] == was[x]) {
      ++x;
      continue;
    }
    // A run is half open: if only bytes 5, 6 and 7 differ, it is {5, 8}.
    const int first = x;
    while (x < pc::kScreenWidth && now[x] != was[x]) ++x;
    c.add({first, x});
  }
  return c;
}
}  // namespace

PictureCache::PictureCache() : bytes_(pc::kVisibleSize), rgb_(pc::kVisibleSize), changed_(pc::kScreenHeight) {}

void PictureCache::markCursor(const std::optional<CursorSpot>& c) {
  if (!c) return;
  // The arrow may hang over an edge: at x = -3 the span starts at 0 and ends at kArrowWidth - 3.
  const Span cols{std::max(c->x, 0), std::min(c->x + kArrowWidth, pc::kScreenWidth)};
  if (cols.empty()) return;
  for (int y = std::max(c->y, 0); y < std::min(c->y + kArrowHeight, pc::kScreenHeight); ++y)
    changed_[static_cast<std::size_t>(y)].add(cols);
}

// Finds what changed since the last picture, converts only those pixels and returns false when
// there is nothing to convert. changed_ is rebuilt on each call, so it describes this call's
// changes alone.
bool PictureCache::update(const pc::Vga& vga, std::optional<CursorSpot> cursor) {
  const std::uint8_t* memory = vga.memory();
  // A new palette entry or pixel mask can recolour pixels whose bytes stay the same, so comparing
  // bytes is not enough and all rows are made again.
  bool allRows = !valid_ || vga.pixelMask() != mask_;
  for (int i = 0; !allRows && i < 256; ++i) allRows = vga.colour(i) != colours_[static_cast<std::size_t>(i)];
  bool any = allRows;
  for (int y = 0; y < pc::kScreenHeight; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * pc::kScreenWidth;
    RowChange& c = changed_[static_cast<std::size_t>(y)];
    if (allRows) {
      c = RowChange::whole(pc::kScreenWidth);
    } else if (std::memcmp(memory + at, bytes_.data() + at, pc::kScreenWidth) == 0) {
      c = {};
    } else {
      c = difference(memory + at, bytes_.data() + at);
      any = true;
    }
  }
  // This has to follow the row loop, which overwrites changed_. The old spot is marked to restore
  // the picture under the arrow, the new one to give the arrow fresh pixels to go over.
  if (cursor != cursor_) {
    markCursor(cursor_);
    markCursor(cursor);
    any = true;
  }
  if (!any) return false;

  // Without allRows the stored palette and mask have just been found equal to the current ones, so
  // there is nothing to copy.
  if (allRows) {
    for (int i = 0; i < 256; ++i) colours_[static_cast<std::size_t>(i)] = vga.colour(i);
    mask_ = vga.pixelMask();
  }
  std::uint32_t lut[256];
  for (int i = 0; i < 256; ++i) {
    const auto& c = colours_[static_cast<std::size_t>(i)];
    lut[i] = static_cast<std::uint32_t>(pc::Vga::scale6to8(c[0])) << 16 |
             static_cast<std::uint32_t>(pc::Vga::scale6to8(c[1])) << 8 | pc::Vga::scale6to8(c[2]);
  }
  for (int y = 0; y < pc::kScreenHeight; ++y) {
    const RowChange& c = changed_[static_cast<std::size_t>(y)];
    const std::size_t at = static_cast<std::size_t>(y) * pc::kScreenWidth;
    for (int k = 0; k < c.count; ++k) {
      const Span run = c.runs[static_cast<std::size_t>(k)];
      for (int x = run.first; x < run.end; ++x) {
        // The byte is kept unmasked because the next call compares it with raw memory; the mask
        // applies only to the lookup. With mask 0x0F, byte 0x1F is stored as 0x1F and shown in
        // colour 0x0F.
        bytes_[at + x] = memory[at + x];
        rgb_[at + x] = lut[bytes_[at + x] & mask_];
      }
      pixelsConverted_ += static_cast<std::uint64_t>(run.end - run.first);
    }
  }
  cursor_ = cursor;
  valid_ = true;
  // The arrow is drawn again over the pixels just made; elsewhere it is
  // still there.
  if (cursor) drawArrow(rgb_.data(), cursor->x, cursor->y);
  return true;
}

}  // namespace host::window
