// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/common/rect_merge.h"

#include <algorithm>
#include <array>

namespace host {

namespace {

Rect boundingBox(const std::vector<Rect>& rects) {
  Rect box = rects.front();
  for (const Rect& r : rects) {
    const int x1 = std::max(box.x + box.w, r.x + r.w), y1 = std::max(box.y + box.h, r.y + r.h);
    box.x = std::min(box.x, r.x), box.y = std::min(box.y, r.y);
    box.w = x1 - box.x, box.h = y1 - box.y;
  }
  return box;
}

}  // namespace

std::vector<Rect> mergeRects(const std::vector<MadeRow>& rows, std::size_t most) {
  std::vector<Rect> rects;
  // The rectangles that reach the row above, and this one: a row's runs at
  // most.
  std::array<std::size_t, RowChange::kMost> above{}, here{};
  int aboveCount = 0;
  int last = -2;
  for (const MadeRow& row : rows) {
    // A row left alone in between ends every rectangle.
    if (row.y != last + 1) aboveCount = 0;
    last = row.y;
    int hereCount = 0;
    for (int k = 0; k < row.runs.count; ++k) {
      const Span cols = row.runs.runs[static_cast<std::size_t>(k)];
      const auto joins = std::find_if(above.begin(), above.begin() + aboveCount, [&](std::size_t i) {
        return rects[i].x == cols.first && rects[i].w == cols.end - cols.first;
      });
      if (joins != above.begin() + aboveCount) {
        ++rects[*joins].h;
        here[static_cast<std::size_t>(hereCount++)] = *joins;
      } else {
        here[static_cast<std::size_t>(hereCount++)] = rects.size();
        rects.push_back({cols.first, row.y, cols.end - cols.first, 1});
      }
    }
    above = here;
    aboveCount = hereCount;
  }
  // Too many to send one by one: their bounding box instead.
  if (rects.size() > most) rects.assign(1, boundingBox(rects));
  return rects;
}

}  // namespace host
