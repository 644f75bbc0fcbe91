// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/geometry.h"

#include <algorithm>
#include <cmath>

#include "pc/vga.h"

namespace host::window {

namespace {
// Window decorations and panels need some room around the window.
constexpr double kDesktopShare = 0.9;
}  // namespace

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

std::optional<Scaling> scalingNamed(std::string_view name) {
  if (name == "even") return Scaling::even;
  if (name == "integer") return Scaling::integer;
  if (name == "fit") return Scaling::fit;
  return std::nullopt;
}

Size unitSize(bool aspect) { return {pc::kScreenWidth, aspect ? pc::kScreenWidth * 3 / 4 : pc::kScreenHeight}; }

Rect fitPicture(int w, int h, bool aspect) {
  if (w <= 0 || h <= 0) return {};
  const Size unit = unitSize(aspect);
  const int n = std::min(w / unit.w, h / unit.h);
  Size fit{unit.w * n, unit.h * n};
  if (n < 1) {
    const double s = std::min(static_cast<double>(w) / unit.w, static_cast<double>(h) / unit.h);
    fit = {std::clamp(static_cast<int>(std::lround(unit.w * s)), 1, w),
           std::clamp(static_cast<int>(std::lround(unit.h * s)), 1, h)};
  }
  return {(w - fit.w) / 2, (h - fit.h) / 2, fit.w, fit.h};
}

Rect pictureRect(int w, int h, bool aspect, Scaling scaling) {
  if (w <= 0 || h <= 0) return {};
  switch (scaling) {
    case Scaling::integer: return fitPicture(w, h, aspect);
    case Scaling::fit: return {0, 0, w, h};
    case Scaling::even: break;
  }
  const Size unit = unitSize(aspect);
  // Whichever side limits, the other follows in proportion, rounded.
  Size fit{w, static_cast<int>((static_cast<long long>(w) * unit.h * 2 + unit.w) / (2 * unit.w))};
  if (fit.h > h) fit = {static_cast<int>((static_cast<long long>(h) * unit.w * 2 + unit.h) / (2 * unit.h)), h};
  fit = {std::clamp(fit.w, 1, w), std::clamp(fit.h, 1, h)};
  return {(w - fit.w) / 2, (h - fit.h) / 2, fit.w, fit.h};
}

Size windowSize(int scale, bool aspect) {
  const Size unit = unitSize(aspect);
  return {unit.w * scale, unit.h * scale};
}

int defaultScale(int desktopW, int desktopH, bool aspect) {
  const Size unit = unitSize(aspect);
  const int n = static_cast<int>(std::min(desktopW * kDesktopShare / unit.w, desktopH * kDesktopShare / unit.h));
  return std::max(n, 1);
}

int largestScale(int desktopW, int desktopH, bool aspect) {
  const Size unit = unitSize(aspect);
  return std::max(std::min(desktopW / unit.w, desktopH / unit.h), 1);
}

}  // namespace host::window
