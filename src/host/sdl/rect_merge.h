// SPDX-License-Identifier: GPL-2.0-or-later
// The rectangles of the window that one pass of the scaler made again,
// gathered from the output rows it made, top to bottom: a run of the same
// columns as one in the row just above makes that rectangle a row taller,
// any other run starts one. Past a few hundred, one box round them all is
// cheaper to send.
#pragma once
#include <cstddef>
#include <vector>

#include "host/sdl/geometry.h"

namespace host::window {

inline constexpr std::size_t kMostRects = 256;

// An output row that was made again, and its runs.
struct MadeRow {
  int y = 0;
  RowChange runs;
};

// `rows` top to bottom, each row once; rows left alone are not there.
std::vector<Rect> mergeRects(const std::vector<MadeRow>& rows);

}  // namespace host::window
