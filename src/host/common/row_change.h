// SPDX-License-Identifier: GPL-2.0-or-later
// What changed in a row of the picture: a few runs of pixels.
#pragma once
#include <array>

namespace host {

// A run of pixels of a row or of rows of a column: [first, end).
struct Span {
  int first = 0;
  int end = 0;
  bool empty() const { return end <= first; }
  // The smallest span holding both.
  Span with(Span o) const;
};

// The changed runs of one row, left to right: runs closer than a few
// pixels are one, and there are never more than a few (the nearest join).
struct RowChange {
  static constexpr int kMost = 4;
  static constexpr int kJoin = 8;
  std::array<Span, kMost> runs{};
  int count = 0;
  bool empty() const { return count == 0; }
  void add(Span s);
  static RowChange whole(int width);
};

}  // namespace host
