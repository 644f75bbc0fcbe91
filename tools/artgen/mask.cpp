// SPDX-License-Identifier: GPL-2.0-or-later
#include "artgen/mask.h"

#include <utility>

namespace art {

// Builds one-bit shapes from others and paints them. Each operation leaves its input alone and
// returns a new mask, so calls can be chained, but the size may change: grow adds r on each side,
// which a caller must allow for when placing the result. Only paint touches a canvas, and it skips
// clear pixels, so what lies beneath them stays.
Mask grow(const Mask& m, int r) {
  Mask out(m.width + 2 * r, m.height + 2 * r);
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x) {
      if (!m.at(x, y)) continue;
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
          // For r = 1 all nine pixels count. With r = 2 the limit is 5, so the offset (2,1) stays
          // and (2,2), at 8, is cut.
          if (r > 1 && dx * dx + dy * dy > r * r + 1) continue;
          out.put(x + r + dx, y + r + dy);
        }
    }
  return out;
}

Mask filled(const Mask& m) {
  // Clear pixels reached from the edge stay clear; the rest are set.
  std::vector<std::uint8_t> outside(m.on.size(), 0);
  std::vector<std::pair<int, int>> todo;
  auto reach = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= m.width || y >= m.height || m.at(x, y)) return;
    std::uint8_t& seen = outside[static_cast<std::size_t>(y) * m.width + x];
    // Marked when queued, not when taken off, so a pixel is queued at most once and the loop ends.
    if (!seen) seen = 1, todo.emplace_back(x, y);
  };
  // Starts from all four edges, since clear areas touching different edges may not be connected.
  for (int x = 0; x < m.width; ++x) reach(x, 0), reach(x, m.height - 1);
  for (int y = 0; y < m.height; ++y) reach(0, y), reach(m.width - 1, y);
  while (!todo.empty()) {
    const auto [x, y] = todo.back();
    todo.pop_back();
    reach(x + 1, y), reach(x - 1, y), reach(x, y + 1), reach(x, y - 1);
  }
  Mask out(m.width, m.height);
  // Set pixels are never marked as outside, so they come out set along with the holes.
  for (std::size_t i = 0; i < outside.size(); ++i) out.on[i] = outside[i] ? 0 : 1;
  return out;
}

Mask scaled(const Mask& m, int sx, int sy) {
  Mask out(m.width * sx, m.height * sy);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      if (m.at(x / sx, y / sy)) out.put(x, y);
  return out;
}

Mask joined(const std::vector<Mask>& parts, int gap) {
  int w = 0, h = 0;
  for (const Mask& p : parts) {
    w += p.width;
    if (p.height > h) h = p.height;
  }
  // Gaps lie only between parts: widths 5 and 3 with gap 2 make 10. The test keeps size() - 1 from
  // wrapping round on an empty list, which gives a 0 by 0 mask.
  if (!parts.empty()) w += gap * static_cast<int>(parts.size() - 1);
  Mask out(w, h);
  int left = 0;
  for (const Mask& p : parts) {
    // Parts of lower height line up at the top and leave clear rows below.
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        if (p.at(x, y)) out.put(left + x, y);
    left += p.width + gap;
  }
  return out;
}

void paint(Canvas& c, const Mask& m, int x, int y, std::uint8_t colour) {
  paint(c, m, x, y, [colour](int, int) { return colour; });
}

void paint(Canvas& c, const Mask& m, int x, int y, const std::function<std::uint8_t(int, int)>& colour) {
  for (int my = 0; my < m.height; ++my)
    for (int mx = 0; mx < m.width; ++mx)
      if (m.at(mx, my)) c.set(x + mx, y + my, colour(mx, my));
}

}  // namespace art
