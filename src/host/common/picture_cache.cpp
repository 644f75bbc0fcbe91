// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/common/picture_cache.h"

#include <algorithm>
#include <cstring>

#include "host/common/cursor_arrow.h"

namespace host {

namespace {
// The runs of one row whose pixels differ: a byte changed, or its colour
// did (`recoloured`, by byte, may be null).
RowChange difference(const std::uint8_t* now, const std::uint8_t* was, const bool* recoloured) {
  const auto differs = [&](int x) { return now[x] != was[x] || (recoloured && recoloured[now[x]]); };
  // A few stars change in a row of 320: the rest is passed over eight
  // pixels at a time.
  const auto sameWord = [&](int x) {
    std::uint64_t a = 0, b = 0;
    std::memcpy(&a, now + x, sizeof a);
    std::memcpy(&b, was + x, sizeof b);
    return a == b;
  };
  static_assert(pc::kScreenWidth % 8 == 0, "a row is whole words");
  RowChange c;
  for (int x = 0; x < pc::kScreenWidth;) {
    if (!recoloured && x % 8 == 0 && sameWord(x)) {
      x += 8;
      continue;
    }
    if (!differs(x)) {
      ++x;
      continue;
    }
    const int first = x;
    while (x < pc::kScreenWidth && differs(x)) ++x;
    c.add({first, x});
  }
  return c;
}

void addBytes(PictureCache::ByteSet& s, const std::uint8_t* from, const std::uint8_t* to) {
  for (; from != to; ++from) s[*from >> 6] |= std::uint64_t{1} << (*from & 63);
}

bool meet(const PictureCache::ByteSet& a, const PictureCache::ByteSet& b) {
  return ((a[0] & b[0]) | (a[1] & b[1]) | (a[2] & b[2]) | (a[3] & b[3])) != 0;
}
}  // namespace

PictureCache::PictureCache()
    : bytes_(pc::kVisibleSize), rgb_(pc::kVisibleSize), changed_(pc::kScreenHeight), used_(pc::kScreenHeight) {}

void PictureCache::markCursor(const std::optional<CursorSpot>& c) {
  if (!c) return;
  const Span cols{std::max(c->x, 0), std::min(c->x + kArrowWidth, pc::kScreenWidth)};
  if (cols.empty()) return;
  for (int y = std::max(c->y, 0); y < std::min(c->y + kArrowHeight, pc::kScreenHeight); ++y)
    changed_[static_cast<std::size_t>(y)].add(cols);
}

bool PictureCache::update(const pc::Vga& vga, std::optional<CursorSpot> cursor) {
  static_assert(sizeof colours_ == 256 * 3, "the colour table is 768 bytes in a row");
  const std::uint8_t* memory = vga.memory();
  const bool allRows = !valid_ || vga.pixelMask() != mask_;
  // The menu's labels light and dim by their colour alone: only the pixels
  // that show a colour that changed are made again.
  bool recoloured[256] = {};
  ByteSet recolouredSet{};
  bool anyRecoloured = false;
  if (!allRows && std::memcmp(&vga.colour(0), colours_.data(), sizeof colours_) != 0) {
    for (int b = 0; b < 256; ++b) {
      const int i = b & mask_;
      if (vga.colour(i) == colours_[static_cast<std::size_t>(i)]) continue;
      recoloured[b] = true;
      recolouredSet[b >> 6] |= std::uint64_t{1} << (b & 63);
      anyRecoloured = true;
    }
  }
  if (!allRows && !anyRecoloured && cursor == cursor_ && std::memcmp(memory, bytes_.data(), pc::kVisibleSize) == 0) {
    // The colour table may differ where the mask hides it.
    std::memcpy(colours_.data(), &vga.colour(0), sizeof colours_);
    return false;
  }
  bool any = allRows;
  for (int y = 0; y < pc::kScreenHeight; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * pc::kScreenWidth;
    RowChange& c = changed_[static_cast<std::size_t>(y)];
    const bool shown = anyRecoloured && meet(used_[static_cast<std::size_t>(y)], recolouredSet);
    if (allRows) {
      c = RowChange::whole(pc::kScreenWidth);
      used_[static_cast<std::size_t>(y)] = {};
    } else if (!shown && std::memcmp(memory + at, bytes_.data() + at, pc::kScreenWidth) == 0) {
      c = {};
    } else {
      c = difference(memory + at, bytes_.data() + at, shown ? recoloured : nullptr);
      any = any || !c.empty();
    }
  }
  if (cursor != cursor_) {
    markCursor(cursor_);
    markCursor(cursor);
    any = true;
  }
  std::memcpy(colours_.data(), &vga.colour(0), sizeof colours_);
  mask_ = vga.pixelMask();
  if (!any) return false;

  const pc::RgbTable lut = vga.rgbTable();
  for (int y = 0; y < pc::kScreenHeight; ++y) {
    const RowChange& c = changed_[static_cast<std::size_t>(y)];
    const std::size_t at = static_cast<std::size_t>(y) * pc::kScreenWidth;
    for (int k = 0; k < c.count; ++k) {
      const Span run = c.runs[static_cast<std::size_t>(k)];
      for (int x = run.first; x < run.end; ++x) {
        bytes_[at + x] = memory[at + x];
        rgb_[at + x] = lut[bytes_[at + x] & mask_];
      }
      pixelsConverted_ += static_cast<std::uint64_t>(run.end - run.first);
      // The row's bytes as they were may linger in its set: at worst a
      // row is looked through for nothing.
      addBytes(used_[static_cast<std::size_t>(y)], bytes_.data() + at + run.first, bytes_.data() + at + run.end);
    }
  }
  cursor_ = cursor;
  valid_ = true;
  // The arrow is drawn again over the pixels just made; elsewhere it is
  // still there.
  if (cursor) drawArrow(rgb_.data(), cursor->x, cursor->y);
  return true;
}

}  // namespace host
