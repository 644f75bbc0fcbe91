// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/picture_cache.h"

#include <algorithm>
#include <cstring>

#include "host/common/cursor_arrow.h"

namespace host::window {

namespace {
constexpr Span kWholeRow{0, pc::kScreenWidth};

// The changed pixels of one row: from the first byte that differs to the
// last.
Span difference(const std::uint8_t* now, const std::uint8_t* was) {
  int first = 0;
  while (first < pc::kScreenWidth && now[first] == was[first]) ++first;
  if (first == pc::kScreenWidth) return {};
  int end = pc::kScreenWidth;
  while (now[end - 1] == was[end - 1]) --end;
  return {first, end};
}
}  // namespace

PictureCache::PictureCache() : bytes_(pc::kVisibleSize), rgb_(pc::kVisibleSize), changed_(pc::kScreenHeight) {}

void PictureCache::markCursor(const std::optional<CursorSpot>& c) {
  if (!c) return;
  const Span cols{std::max(c->x, 0), std::min(c->x + kArrowWidth, pc::kScreenWidth)};
  if (cols.empty()) return;
  for (int y = std::max(c->y, 0); y < std::min(c->y + kArrowHeight, pc::kScreenHeight); ++y)
    changed_[static_cast<std::size_t>(y)] = changed_[static_cast<std::size_t>(y)].with(cols);
}

bool PictureCache::update(const pc::Vga& vga, std::optional<CursorSpot> cursor) {
  const std::uint8_t* memory = vga.memory();
  bool allRows = !valid_ || vga.pixelMask() != mask_;
  for (int i = 0; !allRows && i < 256; ++i) allRows = vga.colour(i) != colours_[static_cast<std::size_t>(i)];
  bool any = allRows;
  for (int y = 0; y < pc::kScreenHeight; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * pc::kScreenWidth;
    Span& c = changed_[static_cast<std::size_t>(y)];
    if (allRows) {
      c = kWholeRow;
    } else if (std::memcmp(memory + at, bytes_.data() + at, pc::kScreenWidth) == 0) {
      c = {};
    } else {
      c = difference(memory + at, bytes_.data() + at);
      any = true;
    }
  }
  if (cursor != cursor_) {
    markCursor(cursor_);
    markCursor(cursor);
    any = true;
  }
  if (!any) return false;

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
    const Span c = changed_[static_cast<std::size_t>(y)];
    if (c.empty()) continue;
    const std::size_t at = static_cast<std::size_t>(y) * pc::kScreenWidth;
    for (int x = c.first; x < c.end; ++x) {
      bytes_[at + x] = memory[at + x];
      rgb_[at + x] = lut[bytes_[at + x] & mask_];
    }
    pixelsConverted_ += static_cast<std::uint64_t>(c.end - c.first);
  }
  cursor_ = cursor;
  valid_ = true;
  // The arrow is drawn again over the pixels just made; elsewhere it is
  // still there.
  if (cursor) drawArrow(rgb_.data(), cursor->x, cursor->y);
  return true;
}

}  // namespace host::window
