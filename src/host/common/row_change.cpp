// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/common/row_change.h"

#include <algorithm>
#include <cstddef>

namespace host {

Span Span::with(Span o) const {
  if (empty()) return o;
  if (o.empty()) return *this;
  return {std::min(first, o.first), std::max(end, o.end)};
}

void RowChange::add(Span s) {
  if (s.empty()) return;
  // The runs so far and the new one, in order of their start.
  std::array<Span, kMost + 1> all{};
  std::size_t n = 0;
  bool placed = false;
  for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
    if (!placed && s.first < runs[i].first) {
      all[n++] = s;
      placed = true;
    }
    all[n++] = runs[i];
  }
  if (!placed) all[n++] = s;
  // Join what overlaps or nearly touches, then the closest pair while too many.
  std::size_t m = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (m > 0 && all[i].first - all[m - 1].end <= kJoin) all[m - 1] = all[m - 1].with(all[i]);
    else all[m++] = all[i];
  }
  const auto gapAfter = [&](std::size_t i) { return all[i + 1].first - all[i].end; };
  while (m > static_cast<std::size_t>(kMost)) {
    std::size_t best = 0;
    for (std::size_t i = 1; i + 1 < m; ++i)
      if (gapAfter(i) < gapAfter(best)) best = i;
    all[best] = all[best].with(all[best + 1]);
    std::copy(all.begin() + static_cast<std::ptrdiff_t>(best + 2), all.begin() + static_cast<std::ptrdiff_t>(m),
              all.begin() + static_cast<std::ptrdiff_t>(best + 1));
    --m;
  }
  std::copy_n(all.begin(), m, runs.begin());
  count = static_cast<int>(m);
}

RowChange RowChange::whole(int width) {
  RowChange c;
  c.add({0, width});
  return c;
}

}  // namespace host
