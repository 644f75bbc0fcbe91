// SPDX-License-Identifier: GPL-2.0-or-later
#include "artgen/art_rules.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace art {

void need(bool ok, const std::string& what) {
  // Callers build the message before the call, so its cost is paid even when the rule holds.
  if (!ok) throw std::runtime_error(what);
}

namespace {

// The relative luminance of a colour as the screen shows it.
double luminance(const pc::DacColour& sixBit) {
  double l = 0;
  const double weight[3] = {0.2126, 0.7152, 0.0722};
  for (std::size_t c = 0; c < 3; ++c) {
    // The screen's whole 8-bit level first, then as a fraction.
    const double s = pc::dacLevel(sixBit[c]) / 255.0;
    // Undoes the sRGB curve, which is a straight line near black and a power above it. The weights
    // sum to 1, so black gives 0 and full white 1.
    l += weight[c] * (s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4));
  }
  return l;
}

std::string box(const PixelBox& b) {
  return std::to_string(b.x0) + "," + std::to_string(b.y0) + " to " + std::to_string(b.x1) + "," + std::to_string(b.y1);
}

// The eight pixels that touch one.
constexpr std::pair<int, int> kTouches[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

// fn(x, y, nx, ny) for every pixel x, y of `colour` and each pixel nx, ny of
// the picture that touches it.
template <typename Fn>
void forEachTouch(const Canvas& c, int colour, Fn fn) {
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      // A pixel is reported once per neighbour, up to eight times, and a pair of `colour` pixels
      // comes up from both sides; fn has to skip the neighbours it does not want.
      if (c.get(x, y) != colour) continue;
      for (const auto& [dx, dy] : kTouches)
        if (c.inside(x + dx, y + dy)) fn(x, y, x + dx, y + dy);
    }
}

// `what` at x, y shown as `a`, beside colour `next` shown as `b`.
void needContrast(const pc::DacColour& a, const pc::DacColour& b, const std::string& what, int x, int y, int next) {
  const double contrast = shownContrast(a, b);
  // The 4.5 in the message is written out by hand, so it must change along with kLeastContrast.
  need(contrast >= kLeastContrast, what + " at " + std::to_string(x) + "," + std::to_string(y) + " has a contrast of " +
                                       std::to_string(contrast) + " to colour " + std::to_string(next) +
                                       " beside it, less than 4.5");
}

}  // namespace

double shownContrast(const pc::DacColour& a, const pc::DacColour& b) {
  const double la = luminance(a), lb = luminance(b);
  // The lighter colour goes on top, so the order of a and b does not matter. The 0.05 keeps black
  // from dividing by zero; against black, a colour needs a luminance of at least 0.175 to reach
  // 4.5.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void checkLabelContrast(const std::string& name, const Canvas& title, const ArtPalette& palette, int label,
                        const pc::DacColour& shown, const std::string& state) {
  forEachTouch(title, label, [&](int x, int y, int nx, int ny) {
    const int next = title.get(nx, ny);
    // The label's own look comes from `shown`, not from the palette, since the menu sets those
    // entries. Label neighbours are skipped for the same reason, which also covers the label's own
    // pixels.
    if (!isMenuLabel(next)) needContrast(shown, palette.rgb(next), name + ": the " + state + " label", x, y, next);
  });
}

void checkRimContrast(const std::string& name, const Canvas& title, const ArtPalette& palette, int rim) {
  forEachTouch(title, rim, [&](int x, int y, int nx, int ny) {
    const int next = title.get(nx, ny);
    // Rim beside rim must be skipped: a colour has a contrast of 1 to itself and would fail.
    if (!isMenuLabel(next) && next != rim)
      needContrast(palette.rgb(rim), palette.rgb(next), name + ": the labels' rim", x, y, next);
  });
}

void checkLabelOnFace(const std::string& name, const Canvas& title, const ArtPalette& palette, int label, int rim,
                      const pc::DacColour& shown, const std::string& state) {
  const std::string what = name + ": the " + state + " label";
  // Reports the label pixel's place even when the colour judged lies two pixels away, beyond the
  // rim.
  auto judge = [&](int x, int y, int next) {
    if (!isMenuLabel(next) && next != rim) needContrast(shown, palette.rgb(next), what, x, y, next);
  };
  forEachTouch(title, label, [&](int x, int y, int nx, int ny) {
    judge(x, y, title.get(nx, ny));
    // Through its rim to the face beyond.
    if (title.get(nx, ny) != rim) return;
    // Goes one rim pixel deep: with the label at x = 10 and rim at 11, the face at 12 is judged.
    // Behind a rim two pixels thick, judge would skip the second rim pixel and the search would
    // end there. This second step can leave the picture, so it needs its own inside test.
    for (const auto& [dx, dy] : kTouches)
      if (title.inside(nx + dx, ny + dy)) judge(x, y, title.get(nx + dx, ny + dy));
  });
}

void checkWinBoxClearOfText(const std::string& name, const std::vector<PixelBox>& text) {
  // Stops at the first text box that meets the win box, so one run names one clash.
  for (const PixelBox& t : text)
    need(!kWinBoxOnEntry.meets(t),
         name + ": the text at " + box(t) + " lies under the \"You win!!\" box (" + box(kWinBoxOnEntry) + ")");
}

void checkWinBoxClearOfInk(const std::string& name, const Canvas& entry, const std::vector<std::uint8_t>& inks) {
  const PixelBox& b = kWinBoxOnEntry;
  // Both corners belong to the box, hence <=: it runs from 49,43 to 127,57, which is 79 by 15
  // pixels.
  for (int y = b.y0; y <= b.y1; ++y)
    for (int x = b.x0; x <= b.x1; ++x)
      for (std::uint8_t ink : inks)
        need(entry.get(x, y) != ink,
             name + ": text at " + std::to_string(x) + "," + std::to_string(y) + " lies under the \"You win!!\" box");
}

}  // namespace art
