// SPDX-License-Identifier: CC0-1.0
// Entry 1: the title menu, drawn at (80, 50) over the moving stars. Its
// background is colour 0 so the stars show through; the labels are painted
// in the colours the menu lights up, over the places it reads the mouse.
#include <string>

#include "artgen/pictures/pictures.h"
#include "artgen/pictures/scenery.h"
#include "artgen/text.h"
#include "screens/menu_items.h"

namespace art {

namespace {
// A hot spot of the menu in the picture's own pixels.
struct Spot {
  int left, top, right, bottom;
  int height() const { return bottom - top + 1; }
};
constexpr Spot inPicture(const MenuSpot& s) {
  return {s.left - kTitleLeft, s.top - kTitleTop, s.right - kTitleLeft, s.bottom - kTitleTop};
}
constexpr Spot kPlay = inPicture(kPlaySpot), kScores = inPicture(kHighScoresSpot), kQuit = inPicture(kQuitSpot);
constexpr Spot kInfo = inPicture(kInfoSpot);
// The buttons share their columns.
constexpr int kLeft = kPlay.left, kRight = kPlay.right;

// The ROM text with every stroke doubled to the right.
Mask boldText(const std::string& text) {
  const Mask m = romText(text);
  Mask out(m.width + 1, m.height);
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x <= m.width; ++x)
      if (m.at(x, y) || m.at(x - 1, y)) out.put(x, y);
  return out;
}

// A label in its lamp colour, ringed by a pixel of the dark rim all round so
// it reads lit as well as plain: the lit cyan is too light for the pale face
// and the plain one too dark for anything dark. Pockets of face the rim
// closes in are rim too: a pale speck inside a letter reads as a stroke.
void paintRimmed(Canvas& c, const ArtSet& art, const Mask& m, int x, int y, std::uint8_t lamp) {
  paint(c, filled(grow(m, 1)), x - 1, y - 1, art.colour("menuRim"));
  paint(c, m, x, y, lamp);
}

void paintButton(Canvas& c, const ArtSet& art, const Spot& spot, const std::string& label, std::uint8_t lamp) {
  const int top = spot.top, bottom = spot.bottom;
  // A light metal face, on which the rimmed label reads as a dark word.
  const Ramp& steel = art.ramp("steel");
  for (int y = top + 2; y <= bottom - 2; ++y)
    for (int x = kLeft + 2; x <= kRight - 2; ++x) c.set(x, y, steel.nearest(0.86 - 0.12 * (y - top) / spot.height()));
  paintBevel(c, art, kLeft, top, kRight, bottom, 2, true);
  const Mask text = boldText(label);
  const int tx = (kLeft + kRight + 1 - text.width) / 2, ty = top + 3;
  // Engraved: a bright edge below and to the right.
  paint(c, grow(text, 1), tx, ty, steel[15]);
  paintRimmed(c, art, text, tx, ty, lamp);
  // Lamps at both ends, lit with the label, pointing outwards.
  Mask left(3, 5), right(3, 5);
  for (int k = 0; k < 3; ++k)
    for (int y = 2 - k; y <= 2 + k; ++y) left.put(k, y), right.put(2 - k, y);
  paintRimmed(c, art, left, kLeft + 5, top + 5, lamp);
  paintRimmed(c, art, right, kRight - 7, top + 5, lamp);
}

void paintInfoIcon(Canvas& c, const ArtSet& art, std::uint8_t lamp) {
  // One row taller than the spot, so the rimmed letter fits inside the ring.
  static constexpr int kIconRows = 9;
  static constexpr const char* kIcon[kIconRows] = {
      "..oooooo..", ".o......o.", "o...ii...o", "o........o", "o...ii...o",
      "o...ii...o", "o...ii...o", ".o......o.", "..oooooo..",
  };
  static_assert(kInfo.right - kInfo.left + 1 == 10 && kInfo.bottom - kInfo.top + 2 == kIconRows,
                "the icon covers its spot");
  const Ramp& steel = art.ramp("steel");
  Mask letter(10, kIconRows);
  for (int y = 0; y < kIconRows; ++y)
    for (int x = 0; x < 10; ++x) {
      const char ch = kIcon[y][x];
      const int px = kInfo.left + x, py = kInfo.top + y;
      if (ch == 'o') c.set(px, py, steel[y < 4 ? 15 : 12]);
      else if (ch == 'i') letter.put(x, y);
      else if (x > 0 && x < 9 && y > 0 && y < kIconRows - 1) c.set(px, py, steel[13]);
    }
  paintRimmed(c, art, letter, kInfo.left, kInfo.top, lamp);
}
}  // namespace

Canvas drawTitle(const ArtSet& art) {
  Canvas c(160, 92);
  const Mask logo = sheetText(art.logo, "KARVOSEL", 3);
  paintChromeText(c, art, logo, (kInfo.left - 4 - logo.width) / 2 + 2, 5, Metal::chrome);
  paintInfoIcon(c, art, art.colour("menuInfo"));
  paintButton(c, art, kPlay, "PLAY", art.colour("menuPlay"));
  paintButton(c, art, kScores, "HIGH SCORES", art.colour("menuScores"));
  paintButton(c, art, kQuit, "QUIT", art.colour("menuQuit"));
  // A thin rule under the menu.
  const Ramp& violet = art.ramp("violet");
  for (int x = kLeft; x <= kRight; ++x) {
    const int d = x - (kLeft + kRight) / 2;
    const int k = 7 - (d < 0 ? -d : d) / 10;
    if (k > 0) c.set(x, 86, violet[k]);
  }
  return c;
}

}  // namespace art
