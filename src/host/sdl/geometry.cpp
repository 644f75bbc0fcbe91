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

// The match is exact and in lower case; any other text, even an empty one, gives no value, so the
// caller can tell it from a mode.
std::optional<Scaling> scalingNamed(std::string_view name) {
  if (name == "even") return Scaling::even;
  if (name == "integer") return Scaling::integer;
  if (name == "fit") return Scaling::fit;
  return std::nullopt;
}

// Multiplying before dividing matters: 3 / 4 alone would be 0 in whole numbers.
Size unitSize(bool aspect) { return {pc::kScreenWidth, aspect ? pc::kScreenWidth * 3 / 4 : pc::kScreenHeight}; }

Rect fitPicture(int w, int h, bool aspect) {
  if (w <= 0 || h <= 0) return {};
  const Size unit = unitSize(aspect);
  // Whole division rounds down, so n is 0 as soon as either side is under one unit, which leads to
  // the fractional fit below. For 1000x700 with aspect, min(3, 2) gives 640x480 at (180, 110).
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
  // Taking 1000x700 with aspect, the full width would need a height of 750, so the height limits
  // instead and the width becomes 933, placed at x 33.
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
  // The cast drops the fraction: 1280x1000 with aspect gives min(3.6, 3.75), so 3, where
  // largestScale gives 4.
  const int n = static_cast<int>(std::min(desktopW * kDesktopShare / unit.w, desktopH * kDesktopShare / unit.h));
  return std::max(n, 1);
}

int largestScale(int desktopW, int desktopH, bool aspect) {
  const Size unit = unitSize(aspect);
  return std::max(std::min(desktopW / unit.w, desktopH / unit.h), 1);
}

}  // namespace host::window
