// SPDX-License-Identifier: GPL-2.0-or-later
// The rectangles of a picture that a pass made again, gathered from the
// rows it made, top to bottom: a run of the same columns as one in the row
// just above makes that rectangle a row taller, any other run starts one.
// Past `most` (a few hundred unless told), one box round them all is
// cheaper to send.
#pragma once
#include <cstddef>
#include <vector>

#include "host/common/row_change.h"

namespace host {

// A rectangle of pixels.
struct Rect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
};

inline constexpr std::size_t kMostRects = 256;

// An output row that was made again, and its runs.
struct MadeRow {
  int y = 0;
  RowChange runs;
};

// `rows` top to bottom, each row once; rows left alone are not there.
std::vector<Rect> mergeRects(const std::vector<MadeRow>& rows, std::size_t most = kMostRects);

}  // namespace host
