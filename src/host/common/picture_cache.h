// SPDX-License-Identifier: GPL-2.0-or-later
// The picture a front end shows, converted from the display memory through
// the colour table only where something it is made of has changed since
// the last conversion: the visible bytes, the colours they show, the pixel
// mask or the cursor. Most retraces change nothing, most changes touch a few
// pixels (the stars), and comparing is far cheaper than converting.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "host/common/row_change.h"
#include "pc/vga.h"

namespace host {

struct CursorSpot {
  int x = 0;
  int y = 0;
  bool operator==(const CursorSpot&) const = default;
};

class PictureCache {
 public:
  PictureCache();
  // Brings the picture up to date with `vga` and the cursor (none when it
  // is hidden); returns whether it changed.
  bool update(const pc::Vga& vga, std::optional<CursorSpot> cursor);
  const std::uint32_t* rgb() const { return rgb_.data(); }
  // For each game row, the pixels that the last update changed (empty
  // where it left the row alone).
  const std::vector<RowChange>& changes() const { return changed_; }
  // How many pixels were converted in all (tests).
  std::uint64_t pixelsConverted() const { return pixelsConverted_; }

  // A set of byte values, one bit each.
  using ByteSet = std::array<std::uint64_t, 4>;

 private:
  void markCursor(const std::optional<CursorSpot>& c);

  bool valid_ = false;
  std::vector<std::uint8_t> bytes_;
  std::array<pc::DacColour, 256> colours_{};
  std::uint8_t mask_ = 0;
  std::optional<CursorSpot> cursor_;
  std::vector<std::uint32_t> rgb_;
  std::vector<RowChange> changed_;
  std::vector<ByteSet> used_;  // the bytes each row holds (and perhaps held)
  std::uint64_t pixelsConverted_ = 0;
};

}  // namespace host
